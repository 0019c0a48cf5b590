// x
#include <QtWidgets/QWidget>
#include <vector>
