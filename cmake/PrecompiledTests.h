// The tests' precompiled headers: the project's ones and the test framework.
#pragma GCC system_header

#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
