#include <QGuiApplication>
#include "ledger/run/pending_run.h"
#include "app/x.h"
