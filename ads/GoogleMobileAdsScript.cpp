#include "ads/GoogleMobileAdsScript.h"
