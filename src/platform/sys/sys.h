#pragma once

// The system layer: program and desktop folders, stored paths, files,
// outside programs and settings.
#include "platform/sys/FileNames.h"
#include "platform/sys/Files.h"
#include "platform/sys/Folders.h"
#include "platform/sys/Programs.h"
#include "platform/sys/Settings.h"
