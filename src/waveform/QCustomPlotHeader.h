#pragma once

// qcustomplot.h walks two lists with Qt's foreach in its inline templates,
// which this project switches off (QT_NO_FOREACH); a range-for over the same
// lists stands in while the header is read. Include QCustomPlot through here.
#if defined(QT_NO_FOREACH) && !defined(foreach)
#define foreach(declaration, container) for (declaration : qAsConst(container))
#define ZEVO_QCUSTOMPLOT_FOREACH
#endif
#include <qcustomplot.h>
#ifdef ZEVO_QCUSTOMPLOT_FOREACH
#undef foreach
#undef ZEVO_QCUSTOMPLOT_FOREACH
#endif
