#pragma once
#include "Support/FixtureTree.h"
