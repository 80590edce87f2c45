/*
 * Puts logging around the consent module: updating the consent information, loading a form and
 * showing it. Each public call records itself, then hands the private Do… operation a callback
 * that records the result before the game's own callback runs. A loaded form inherits the
 * recorder, so showing it later is logged too.
 */
#include "platform/adsdk/Consent.h"

#include "platform/adsdk/AdsSdk.h"

namespace vornix {
namespace {

// Success gives an empty object, not null, so the log entry simply has no "error" key and Update
// can add its status to the result.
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

// Shared by both kinds of form. The event name is kept as a bare pointer until the form is
// dismissed, so it must outlive the callback; the string literals passed here do.
FormDismissed RecordedDismissal(const ServiceRecorder& recorder, const char* event,
                                FormDismissed onDismissed) {
  return [recorder, event, onDismissed = std::move(onDismissed)](std::optional<FormError> error) {
    recorder.Record(event, ToJson(error));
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
  _recorder.Record("Consent.ShowForm");
  DoShow(RecordedDismissal(_recorder, "Consent.FormDismissed", std::move(onDismissed)));
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters,
                                std::function<void(std::optional<FormError>)> onUpdated) {
  _recorder.Record("Consent.Update", {{"tagForUnderAgeOfConsent", parameters.tagForUnderAgeOfConsent},
                                      {"debugGeography", ToString(parameters.debugSettings.debugGeography)},
                                      {"testDeviceHashedIds", parameters.debugSettings.testDeviceHashedIds}});
  // Captures this, unlike the form callbacks, because the status has to be read when the update
  // finishes. This object must therefore still exist at that point.
  DoUpdate(parameters, [this, onUpdated = std::move(onUpdated)](std::optional<FormError> error) {
    auto args = ToJson(error);
    // The status is added on failure as well, so the log shows what consent state the game goes on
    // with.
    args["status"] = ToString(GetConsentStatus());
    _recorder.Record("Consent.Updated", std::move(args));
    if (onUpdated) onUpdated(std::move(error));
  });
}

void ConsentInformation::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  _recorder.Record("Consent.LoadForm");
  DoLoadConsentForm([recorder = _recorder, onLoaded = std::move(onLoaded)](std::shared_ptr<ConsentForm> form,
                                                                           std::optional<FormError> error) {
    // Done before onLoaded, since the game may show the form straight from that callback.
    if (form) form->RecordWith(recorder);
    recorder.Record("Consent.FormLoaded", ToJson(error));
    if (onLoaded) onLoaded(std::move(form), std::move(error));
  });
}

void ConsentInformation::ShowPrivacyOptionsForm(FormDismissed onDismissed) {
  _recorder.Record("Consent.ShowPrivacyOptionsForm");
  DoShowPrivacyOptionsForm(
      RecordedDismissal(_recorder, "Consent.PrivacyOptionsFormDismissed", std::move(onDismissed)));
}

}  // namespace vornix
