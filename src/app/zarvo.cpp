#include "app/zarvo.h"

int zarvoMain(int, char**) { return 0; }
