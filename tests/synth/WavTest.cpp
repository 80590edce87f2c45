/*
 * Checks the WAV encoder and the functions that write sounds to disk. The encoder tests pass
 * samples through EncodeWav and read them back with ReadWav, which shares no code with the encoder
 * shown here. The file tests work in a folder of their own, made before each test and removed
 * after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include "tests/synth/WavReader.h"
#include "tools/synth/SoundSet.h"
#include "tools/synth/Wav.h"

namespace vornix::synth {
namespace {

using test::ReadBytes;
using test::ReadWav;

class TempDir : public ::testing::Test {
 protected:
  // The test's name and a random number go into the folder name, so that runs at the same time do
  // not delete each other's files.
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("vornix-synth-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "-" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

  std::filesystem::path _dir;
};

TEST(SynthWav, HeaderDescribesMono16BitPcm) {
  const auto bytes = EncodeWav({0.0f, 0.5f, -0.5f, 1.0f, -1.0f});
  const auto wav = ReadWav(bytes);
  ASSERT_TRUE(wav.has_value());
  // A 44-byte header, then five samples of two bytes each.
  EXPECT_EQ(bytes.size(), 44u + 10u);
  EXPECT_EQ(wav->riffSize, bytes.size() - 8);
  EXPECT_EQ(wav->fmtSize, 16u);
  EXPECT_EQ(wav->format, 1);
  EXPECT_EQ(wav->channels, 1);
  EXPECT_EQ(wav->sampleRate, 44100u);
  EXPECT_EQ(wav->byteRate, 88200u);
  EXPECT_EQ(wav->blockAlign, 2);
  EXPECT_EQ(wav->bitsPerSample, 16);
  EXPECT_EQ(wav->dataSize, 10u);
  // Full scale is 32767 on both sides: 0.5 gives 16383.5, which rounds away from zero to 16384,
  // and -1.0 gives -32767, not -32768.
  EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767}));
}

TEST(SynthWav, OutOfRangeSamplesClampInsteadOfWrapping) {
  const auto wav = ReadWav(EncodeWav(
      {1.5f, -1.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}));
  ASSERT_TRUE(wav.has_value());
  // Only a sample beyond full scale reaches -32768; a NaN becomes silence.
  EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{32767, -32768, 0, 32767}));
}

TEST(SynthWav, EmptySoundIsStillAValidFile) {
  const auto wav = ReadWav(EncodeWav({}));
  ASSERT_TRUE(wav.has_value());
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  EXPECT_EQ(wav->riffSize, 36u);
  EXPECT_EQ(wav->dataSize, 0u);
}

using SynthWavFiles = TempDir;

TEST_F(SynthWavFiles, WriteStoresTheEncodedBytesAndNoTemporary) {
  const Samples samples = {0.1f, -0.2f, 0.3f};
  std::string error;
  ASSERT_TRUE(WriteWavFile(_dir / "a.wav", samples, error)) << error;
  EXPECT_EQ(ReadBytes(_dir / "a.wav"), EncodeWav(samples));
  EXPECT_FALSE(std::filesystem::exists(_dir / "a.wav.tmp"));
}

TEST_F(SynthWavFiles, WriteIntoMissingFolderFails) {
  std::string error;
  EXPECT_FALSE(WriteWavFile(_dir / "missing" / "a.wav", {0.1f}, error));
  EXPECT_NE(error.find("a.wav"), std::string::npos);
}

TEST_F(SynthWavFiles, WriteAllCreatesTheFolderAndEveryFile) {
  std::string error;
  ASSERT_TRUE(WriteAll(_dir / "Sounds", error)) << error;
  for (const auto& sound : SynthAll()) {
    SCOPED_TRACE(sound.fileName);
    const auto wav = ReadWav(ReadBytes(_dir / "Sounds" / sound.fileName));
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->samples.size(), sound.samples.size());
  }
  // The count catches extra files, such as temporaries left behind, which the loop above would not
  // notice.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_dir / "Sounds"), {}),
            static_cast<std::ptrdiff_t>(SoundFileNames().size()));
}

TEST_F(SynthWavFiles, WriteAllReportsAFolderThatCannotBeMade) {
  // The unnamed stream closes at the end of this statement, so the plain file is in place before
  // WriteAll runs.
  std::ofstream(_dir / "blocker") << "not a folder";
  std::string error;
  EXPECT_FALSE(WriteAll(_dir / "blocker", error));
  EXPECT_FALSE(WriteAll(_dir / "blocker" / "Sounds", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vornix::synth
