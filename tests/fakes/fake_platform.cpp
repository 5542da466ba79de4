// The fake platform is header-only; this unit gives the library its object.
#include "fakes/fake_platform.h"
