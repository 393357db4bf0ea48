#include "output/modOutput.h"

QString OutputTitle;
QString OutputOption1Text;
QString OutputOption2Text;
QString OutputOption3Text;
bool OutputOption1 = false;
bool OutputOption2 = false;
bool OutputOption3 = false;
QString OutputFormat;
QString OutputFileName;
