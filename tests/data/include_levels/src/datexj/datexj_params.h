#include "safety/x.h"
