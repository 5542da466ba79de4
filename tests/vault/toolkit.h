#pragma once
// A headless toolkit for the vault window's tests, with the toolkit's internals at hand for tests that read them.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "tests/vault/headless_toolkit.h"
