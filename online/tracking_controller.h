// Analytics reports and tracking posts to the maker's server.
#pragma once

#include "shell/singleton.h"

class TrackingController : public SingletonCore<TrackingController> {};
