#include "platform/houseads/HouseConsent.h"

#include "platform/houseads/HouseAdLayer.h"

namespace vornix {
namespace {

using house::MakeImage;
using house::MakeLabel;
using house::Place;

constexpr const char* kTitle = "Your privacy";
constexpr const char* kBody =
    "Vornix is free to play because it shows ads. With your consent, the ads you see may be chosen "
    "with data from this device. Without it you still see ads, only less personal ones. You can "
    "change your answer at any time in Settings, under Privacy Options.";
constexpr Color kPaleYellow{1, 1, 0.5f, 1};

class HouseConsentForm : public ConsentForm {
 public:
  explicit HouseConsentForm(HouseConsent& consent) : _consent(consent) {}

 private:
  void DoShow(FormDismissed onDismissed) override { _consent.ShowForm(std::move(onDismissed)); }
  HouseConsent& _consent;
};

}  // namespace

HouseConsent::HouseConsent(HouseAdHost& host) : _host(host) {}

bool HouseConsent::IsConsentFormAvailable() const {
  return _isUpdated && _host.settings().isConsentRegion;
}

ConsentStatus HouseConsent::GetConsentStatus() const {
  if (!_isUpdated) return ConsentStatus::Unknown;
  if (!_host.settings().isConsentRegion) return ConsentStatus::NotRequired;
  return _store->Answer() ? ConsentStatus::Obtained : ConsentStatus::Required;
}

PrivacyOptionsRequirementStatus HouseConsent::GetPrivacyOptionsRequirementStatus() const {
  if (!_isUpdated) return PrivacyOptionsRequirementStatus::Unknown;
  return _host.settings().isConsentRegion ? PrivacyOptionsRequirementStatus::Required
                                          : PrivacyOptionsRequirementStatus::NotRequired;
}

void HouseConsent::DoUpdate(const ConsentRequestParameters&,
                            std::function<void(std::optional<FormError>)> onUpdated) {
  _host.After(0, [this, onUpdated = std::move(onUpdated)] {
    std::optional<FormError> error;
    if (_host.settings().Fails("consentUpdate"))
      error = FormError{kFormErrorInternal, "consent information could not be updated"};
    else
      _isUpdated = true;
    if (onUpdated) onUpdated(error);
  });
}

void HouseConsent::DoLoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  _host.After(0, [this, onLoaded = std::move(onLoaded)] {
    if (!onLoaded) return;
    if (!IsConsentFormAvailable())
      onLoaded(nullptr, FormError{kFormErrorUnavailable, "no consent form for this device"});
    else if (_host.settings().Fails("consentFormLoad"))
      onLoaded(nullptr, FormError{kFormErrorInternal, "the consent form could not be loaded"});
    else
      onLoaded(std::make_shared<HouseConsentForm>(*this), std::nullopt);
  });
}

void HouseConsent::DoShowPrivacyOptionsForm(FormDismissed onDismissed) {
  if (GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required)
    return Fail(std::move(onDismissed), kFormErrorUnavailable, "privacy options are not required here");
  if (_host.settings().Fails("privacyOptionsForm"))
    return Fail(std::move(onDismissed), kFormErrorInternal, "the privacy options could not be shown");
  ShowForm(std::move(onDismissed));
}

void HouseConsent::ShowForm(FormDismissed onDismissed) {
  if (_host.settings().Fails("consentFormShow"))
    return Fail(std::move(onDismissed), kFormErrorInternal, "the consent form could not be shown");
  if (house::FindRoot(_host.world(), house::kConsentRoot))
    return Fail(std::move(onDismissed), kFormErrorInvalidOperation, "a consent form is already on screen");
  BuildForm(std::move(onDismissed));
}

void HouseConsent::Fail(FormDismissed onDismissed, int code, const std::string& message) {
  _host.After(0, [onDismissed = std::move(onDismissed), code, message] {
    if (onDismissed) onDismissed(FormError{code, message});
  });
}

void HouseConsent::BuildForm(FormDismissed onDismissed) {
  World& world = _host.world();
  Node& root = house::Root(world, house::kConsentRoot);
  const Rect safe = house::SafeAreaUnits(world);
  Place(root, MakeImage(world, "Backdrop", "", house::ScreenUnits(world), {0, 0, 0, 0.6f}), {0, 0});
  Node* box = Place(
      root, MakeImage(world, "Box", "Images/popup_empty", {540, 660}, Color::White(), ImageType::Sliced),
      {(safe.xMin + safe.xMax) * 0.5f, (safe.yMin + safe.yMax) * 0.5f});
  auto title = MakeLabel(world, "Title", kTitle, 44, Color::White(), {500, 90});
  title->AddOutline().effectColor = Color::Black();
  Place(*box, std::move(title), {0, 250});
  Place(*box, MakeLabel(world, "Body", kBody, 28, kPaleYellow, {490, 260}), {0, 70});

  auto answer = std::make_shared<FormDismissed>(std::move(onDismissed));
  auto button = [&](const char* name, const char* picture, bool consented, float y) {
    auto node = MakeImage(world, name, picture, {440, 86}, Color::White(), ImageType::Sliced);
    node->AddButton().onClick = [this, answer, consented, root = Weak<Node>(&root)] {
      if (!root || !*answer) return;
      _store->Save(consented);
      _host.world().Destroy(root.Get());
      auto dismissed = std::exchange(*answer, nullptr);  // one answer per showing
      dismissed(std::nullopt);
    };
    auto label = MakeLabel(world, "Label", name, 34, Color::White(), {420, 80});
    label->AddOutline().effectColor = Color::Black();
    Place(*node, std::move(label), {0, 0});
    Place(*box, std::move(node), {0, y});
  };
  button("Consent", "Images/bt_blue", true, -135);
  button("Do not consent", "Images/bt_gray", false, -240);
}

}  // namespace vornix
