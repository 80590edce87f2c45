/*
 * Describes the leaderboard and the achievements for the local client, pairing fixed texts and
 * image names with the ids held in GPGSIds. The ids are read at the moment of the call, so
 * GPGSIds::Load has to run first.
 */
#include "services/LocalCatalogue.h"

#include "services/GPGSIds.h"

namespace vornix {

GameServicesCatalogue LocalCatalogue() {
  GameServicesCatalogue catalogue;
  catalogue.leaderboards = {{GPGSIds::leaderboard_total_wins, "Total Wins", "All the credits you ever won."}};
  // The rows from twins to sextuplets also carry a count and its unit, 2 to 6 machines. The count
  // repeats the number in the description, so the two have to change together. The other rows
  // leave both out and take the type's defaults.
  catalogue.achievements = {
      {GPGSIds::achievement_super_triple, "Super Triple", "Line up three super symbols on one machine.",
       "Images/achievement_super_triple"},
      {GPGSIds::achievement_triple_7, "Triple Seven", "Win a line of sevens.", "Images/achievement_triple_7"},
      {GPGSIds::achievement_triple_3bar, "Triple Bar", "Win a line of triple bars.",
       "Images/achievement_triple_3bar"},
      {GPGSIds::achievement_triple_2bar, "Double Bar Line", "Win a line of double bars.",
       "Images/achievement_triple_2bar"},
      {GPGSIds::achievement_triple_1bar, "Single Bar Line", "Win a line of single bars.",
       "Images/achievement_triple_1bar"},
      {GPGSIds::achievement_twins, "Twins", "Win the same line on two machines in one spin.",
       "Images/achievement_twins", 2, "machines"},
      {GPGSIds::achievement_triplets, "Triplets", "Win the same line on three machines in one spin.",
       "Images/achievement_triplets", 3, "machines"},
      {GPGSIds::achievement_quadruplets, "Quadruplets", "Win the same line on four machines in one spin.",
       "Images/achievement_quadruplets", 4, "machines"},
      {GPGSIds::achievement_quintuplets, "Quintuplets", "Win the same line on five machines in one spin.",
       "Images/achievement_quintuplets", 5, "machines"},
      {GPGSIds::achievement_sextuplets, "Sextuplets", "Win the same line on all six machines in one spin.",
       "Images/achievement_sextuplets", 6, "machines"},
  };
  return catalogue;
}

}  // namespace vornix
