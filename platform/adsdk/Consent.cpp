#include "platform/adsdk/Consent.h"

#include "platform/adsdk/AdsSdk.h"

namespace vornix {
namespace {

nlohmann::json ToJson(const std::optional<FormError>& error) {
  if (!error) return nlohmann::json::object();
  return {{"error", {{"code", error->errorCode}, {"message", error->message}}}};
}

const char* ToString(DebugGeography geography) {
  switch (geography) {
    case DebugGeography::Eea:
      return "EEA";
    case DebugGeography::NotEea:
      return "notEEA";
    case DebugGeography::Disabled:
      break;
  }
  return "disabled";
}

FormDismissed RecordedDismissal(const char* event, FormDismissed onDismissed) {
  return [event, onDismissed = std::move(onDismissed)](std::optional<FormError> error) {
    RecordAdsCall(event, ToJson(error));
    if (onDismissed) onDismissed(std::move(error));
  };
}

}  // namespace

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "notRequired";
    case ConsentStatus::Required:
      return "required";
    case ConsentStatus::Obtained:
      return "obtained";
    case ConsentStatus::Unknown:
      break;
  }
  return "unknown";
}

void ConsentForm::Show(FormDismissed onDismissed) {
  RecordAdsCall("Consent.ShowForm");
  DoShow(RecordedDismissal("Consent.FormDismissed", std::move(onDismissed)));
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onUpdated) {
  RecordAdsCall("Consent.Update", {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent},
                                   {"debugGeography", ToString(parameters.debugSettings.debugGeography)},
                                   {"testDeviceHashedIds", parameters.debugSettings.testDeviceHashedIds}});
  DoUpdate(parameters, [this, onUpdated = std::move(onUpdated)](std::optional<FormError> error) {
    auto args = ToJson(error);
    args["status"] = ToString(GetConsentStatus());
    RecordAdsCall("Consent.Updated", std::move(args));
    if (onUpdated) onUpdated(std::move(error));
  });
}

void ConsentInformation::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  RecordAdsCall("Consent.LoadForm");
  DoLoadConsentForm(
      [onLoaded = std::move(onLoaded)](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
        RecordAdsCall("Consent.FormLoaded", ToJson(error));
        if (onLoaded) onLoaded(std::move(form), std::move(error));
      });
}

void ConsentInformation::ShowPrivacyOptionsForm(FormDismissed onDismissed) {
  RecordAdsCall("Consent.ShowPrivacyOptionsForm");
  DoShowPrivacyOptionsForm(RecordedDismissal("Consent.PrivacyOptionsFormDismissed", std::move(onDismissed)));
}

}  // namespace vornix
