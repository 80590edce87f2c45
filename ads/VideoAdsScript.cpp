#include "ads/VideoAdsScript.h"
