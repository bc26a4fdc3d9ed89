#pragma once
#include "common/Connections.h"
