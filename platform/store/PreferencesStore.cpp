/*
 * Holds the out-of-line virtual destructor of the abstract preferences interface.
 */
#include "platform/store/PreferencesStore.h"

namespace vornix {

PreferencesStore::~PreferencesStore() = default;

}  // namespace vornix
