#pragma once
// The ads SDK's user-consent module: consent information for this device, the
// consent form and the privacy-options form. Answers arrive on the main thread.
// Like the SDK, every call and answer goes to the service log under "ads".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/ServiceLog.h"

namespace vornix {

struct FormError {
  int errorCode = 0;
  std::string message;
};

enum FormErrorCode : int {
  kFormErrorInternal = 1,
  kFormErrorUnavailable = 2,  // no form for this device or region
  kFormErrorTimeout = 3,
  kFormErrorInvalidOperation = 4,  // a form is already on screen
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

// Debug geography counts only on the listed test devices.
enum class DebugGeography { Disabled, Eea, NotEea };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

using FormDismissed = std::function<void(std::optional<FormError>)>;

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  void Show(FormDismissed onDismissed);
  void RecordWith(const ServiceRecorder& recorder) { _recorder = recorder; }

 private:
  virtual void DoShow(FormDismissed onDismissed) = 0;
  ServiceRecorder _recorder{"ads"};
};

class ConsentInformation {
 public:
  virtual ~ConsentInformation() = default;
  // Where its calls and the forms it loads write: the SDK's log.
  void RecordWith(const ServiceRecorder& recorder) { _recorder = recorder; }

  void Update(const ConsentRequestParameters& parameters,
              std::function<void(std::optional<FormError>)> onUpdated);
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);
  void ShowPrivacyOptionsForm(FormDismissed onDismissed);

 private:
  virtual void DoUpdate(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<FormError>)> onUpdated) = 0;
  virtual void DoLoadConsentForm(
      std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
  virtual void DoShowPrivacyOptionsForm(FormDismissed onDismissed) = 0;
  ServiceRecorder _recorder{"ads"};
};

const char* ToString(ConsentStatus status);

}  // namespace vornix
