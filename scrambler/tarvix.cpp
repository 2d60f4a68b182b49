#include "tarvix.h"
