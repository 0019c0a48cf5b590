#include "shell/command_ids.h"
#include "datexj/datexj_params.h"
#include "datexj/connection.h"
#include <QString>
