#pragma once

#include "io/Stream.h"
