#include "GuiTestMain.h"
#include <QTest>
class Placeholder : public QObject { Q_OBJECT private slots: void none() {} };
ZEVO_GUI_TEST_MAIN(Placeholder)
#include "tst_settingswidget.moc"
