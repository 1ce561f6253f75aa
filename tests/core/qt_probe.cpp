// Compiled with the engine's include path only: it must not find Qt.
#include <QString>
