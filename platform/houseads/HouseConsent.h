#pragma once
// The house network's consent module. In the consent region ("EEA") consent is
// required until the player answers the form on the root "ConsentView" ("Consent" or
// "Do not consent"); the answer is kept (HouseConsentStore) and asked again only from
// the privacy-options form. Elsewhere consent is not required and no form exists.
#include <memory>

#include "platform/adsdk/Consent.h"
#include "platform/houseads/HouseAdHost.h"
#include "platform/houseads/HouseConsentStore.h"

namespace vornix {

class HouseConsent : public ConsentInformation {
 public:
  explicit HouseConsent(HouseAdHost& host);

  // The table that keeps the answer; the preferences store takes it in.
  std::shared_ptr<HouseConsentStore> Table() const { return _store; }

  bool IsConsentFormAvailable() const override;
  ConsentStatus GetConsentStatus() const override;
  PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;

  // Puts the form on screen; the answer dismisses it.
  void ShowForm(FormDismissed onDismissed);

 private:
  void DoUpdate(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> onUpdated) override;
  void DoLoadConsentForm(
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) override;
  void DoShowPrivacyOptionsForm(FormDismissed onDismissed) override;
  void BuildForm(FormDismissed onDismissed);
  void Fail(FormDismissed onDismissed, int code, const std::string& message);

  HouseAdHost& _host;
  std::shared_ptr<HouseConsentStore> _store = std::make_shared<HouseConsentStore>();
  bool _isUpdated = false;
};

}  // namespace vornix
