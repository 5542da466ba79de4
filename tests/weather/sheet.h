#pragma once
// The picture sheets' window and run, kept with the sheet app in the test support.
#include "support/screen_sheet.h"
