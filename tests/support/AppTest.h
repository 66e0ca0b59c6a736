#pragma once
// Shared helpers of the window tests.

#include <fstream>
#include <string>

#include "support/MessageRecorder.h"
#include "support/TempDir.h"
