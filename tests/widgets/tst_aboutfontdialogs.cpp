/*
 * Tests the about dialog and the font size dialog through their child widgets: titles, window
 * icons and flags, sizes, the order and texts of the about labels, their translation, and the font
 * dialog's spin box, preview and Ok and Cancel buttons. Helpers find children by exact text or by
 * position in a layout, and compare icons pixel by pixel after rendering them at a fixed size.
 * Tests that need a modal run register a handler with onNextModal before calling exec(), so the
 * handler acts on the dialog while exec() blocks.
 */
#include "AboutDialog.h"
#include "BuildInfo.h"
#include "FontSizeDialog.h"
#include "GuiTestMain.h"
#include "ModalDialogs.h"
#include "Patience.h"
#include "Translations.h"

#include <QDate>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

// QIcon has no equality, so icons are compared as images; converting both to ARGB32 keeps a
// difference in format from failing a comparison of equal pixels.
QImage imageOf(const QIcon& icon, int size)
{
    return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Returns the first push button, in findChildren order, whose text matches exactly, or nullptr if
// there is none.
QPushButton* buttonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QLabel* labelWithText(QWidget* dialog, const QString& text)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// The labels of a layout, top to bottom.
QList<QLabel*> labelsInOrder(QLayout* layout)
{
    // Layout items that are not QLabel widgets, such as spacers or nested layouts, give null from
    // the cast and are skipped.
    QList<QLabel*> labels;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget()))
            labels << label;
    }
    return labels;
}

} // namespace

class TestAboutAndFontDialogs : public QObject
{
    Q_OBJECT

private slots:
    void aboutShowsTheBuild()
    {
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(imageOf(about.windowIcon(), 32), imageOf(QIcon(QStringLiteral(":/icon/about.png")), 32));
        QVERIFY(!(about.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(about.size(), QSize(500, 300));
        QCOMPARE(about.layout()->contentsMargins(), QMargins(20, 6, 20, 6));

        const QList<QLabel*> labels = labelsInOrder(about.layout());
        QCOMPARE(labels.size(), 7);
        // ReturnByValue selects the overload that returns a copy of the pixmap rather than a
        // pointer.
        const QPixmap logo = labels.at(0)->pixmap(Qt::ReturnByValue);
        QVERIFY(!logo.isNull());
        // The logo fits a 150 by 50 box with one side reaching it, as a picture scaled with its
        // ratio kept would: a 300 x 60 logo would become 150 x 30.
        QVERIFY(logo.width() <= 150 && logo.height() <= 50);
        QVERIFY(logo.width() == 150 || logo.height() == 50);

        QCOMPARE(labels.at(1)->text(), QStringLiteral("<h2>ZEVO Online Debugging Software</h2>"));
        QCOMPARE(appVersion(), QStringLiteral(PROJECT_VERSION));
        // The commit is at least four lowercase hex digits, or the word unknown.
        QVERIFY(QRegularExpression(QStringLiteral("^([0-9a-f]{4,}|unknown)$")).match(appCommit()).hasMatch());
        // The commit is shown in upper case, so an unknown commit appears as UNKNOWN after the
        // version and a dash.
        QCOMPARE(labels.at(2)->text(), QStringLiteral("Version: %1-%2").arg(appVersion(), appCommit().toUpper()));

        const QString date = labels.at(3)->text();
        QVERIFY(date.startsWith(QLatin1String("Release Date: ")));
        // mid(14) drops the 14 characters of "Release Date: ", and what is left must parse as
        // yyyy-MM-dd.
        QVERIFY(QDate::fromString(date.mid(14), QStringLiteral("yyyy-MM-dd")).isValid());
        QCOMPARE(labels.at(4)->text(), QStringLiteral("Tarvinel Electric Co., Ltd."));
        // Only the mail domain of the contact line is checked here.
        QVERIFY(labels.at(5)->text().endsWith(QLatin1String("@example.com")));
        QCOMPARE(labels.at(6)->text(), QString::fromLatin1(kMakerName));
    }

    // The company line is translated; address and name are not.
    void aboutInChinese()
    {
        LanguageScope zh(QStringLiteral("zh"));
        AboutDialog about;
        const QList<QLabel*> labels = labelsInOrder(about.layout());
        // Label 2 must begin with the translated version prefix; label 4 only has to differ from
        // the English text.
        QVERIFY(labels.at(2)->text().startsWith(QString::fromUtf8("版本: ")));
        QVERIFY(labels.at(4)->text() != QLatin1String("Tarvinel Electric Co., Ltd."));
        // The contact address and the maker name stay the same constants in every language.
        QCOMPARE(labels.at(5)->text(), QString::fromLatin1(kContactAddress));
        QCOMPARE(labels.at(6)->text(), QString::fromLatin1(kMakerName));
    }

    // Modeless, and shown again as the same object after closing.
    void aboutShowsAgain()
    {
        QWidget window;
        // The dialog is parented to window, so it is deleted together with it at the end of the
        // test.
        auto* about = new AboutDialog(&window);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about, kPatienceMs));
        QVERIFY(!about->isModal());
        // No modal widget is active while the dialog is up, so other windows stay usable.
        QVERIFY(!QApplication::activeModalWidget());
        about->close();
        QVERIFY(!about->isVisible());
        about->show();
        QVERIFY(about->isVisible());
        // Closing only hid the dialog; the window still has exactly one AboutDialog child.
        QCOMPARE(window.findChildren<AboutDialog*>().size(), 1);
    }

    void fontSizeDialogLayout()
    {
        FontSizeDialog dialog(11);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Font Size Settings"));
        QCOMPARE(imageOf(dialog.windowIcon(), 32), imageOf(QIcon(QStringLiteral(":/icon/font-size.png")), 32));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.minimumWidth() >= 580);
        auto* spin = dialog.findChild<QSpinBox*>();
        // The spin box runs from 8 to 20 and starts at the size passed to the constructor.
        QCOMPARE(spin->minimum(), 8);
        QCOMPARE(spin->maximum(), 20);
        QCOMPARE(spin->value(), 11);
        QVERIFY(labelWithText(&dialog, QStringLiteral("Select font size:")));
        QVERIFY(labelWithText(&dialog, QStringLiteral("Preview:")));
        QLabel* preview = labelWithText(&dialog, QStringLiteral("AaBbCc123456"));
        QVERIFY(preview);
        QCOMPARE(preview->alignment(), Qt::AlignCenter);
        QVERIFY(preview->minimumHeight() >= 50);
        // The preview is drawn at the chosen point size from the start.
        QCOMPARE(preview->font().pointSize(), 11);

        QPushButton* ok = buttonWithText(&dialog, QStringLiteral("Ok"));
        QPushButton* cancel = buttonWithText(&dialog, QStringLiteral("Cancel"));
        QVERIFY(ok && cancel);
        QCOMPARE(imageOf(ok->icon(), 16), imageOf(QIcon(QStringLiteral(":/icon/check.png")), 16));
        QCOMPARE(imageOf(cancel->icon(), 16), imageOf(QIcon(QStringLiteral(":/icon/close.png")), 16));
        QVERIFY(ok->minimumWidth() >= 80 && cancel->minimumWidth() >= 80);
    }

    void sizeOutsideTheRange_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("shown");
        // Sizes below 8 show as 8 and sizes above 20 show as 20, while both limits themselves are
        // kept as given.
        QTest::newRow("below") << 5 << 8;
        QTest::newRow("lowest") << 8 << 8;
        QTest::newRow("highest") << 20 << 20;
        QTest::newRow("above") << 40 << 20;
    }

    void sizeOutsideTheRange()
    {
        QFETCH(int, given);
        QFETCH(int, shown);
        FontSizeDialog dialog(given);
        QCOMPARE(dialog.findChild<QSpinBox*>()->value(), shown);
        // The preview font is clamped along with the spin box.
        QCOMPARE(labelWithText(&dialog, QStringLiteral("AaBbCc123456"))->font().pointSize(), shown);
    }

    void previewFollowsEveryChange()
    {
        FontSizeDialog dialog(11);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        auto* spin = dialog.findChild<QSpinBox*>();
        QLabel* preview = labelWithText(&dialog, QStringLiteral("AaBbCc123456"));
        // Key presses reach the spin box only while it has the focus.
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(spin->value(), 12);
        QCOMPARE(preview->font().pointSize(), 12);
        // Two steps down from 12 give 10.
        QTest::keyClick(spin, Qt::Key_Down);
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(preview->font().pointSize(), 10);
        // A value set in code also updates the preview.
        spin->setValue(19);
        QCOMPARE(preview->font().pointSize(), 19);
    }

    void okGivesTheChosenSize()
    {
        FontSizeDialog dialog(11);
        // Two Up presses from 11 give 13, which Ok must hand back through selectedFontSize.
        onNextModal(&dialog, [](QWidget* modal) {
            auto* spin = modal->findChild<QSpinBox*>();
            spin->setFocus();
            QTest::keyClick(spin, Qt::Key_Up);
            QTest::keyClick(spin, Qt::Key_Up);
            QTest::mouseClick(buttonWithText(modal, QStringLiteral("Ok")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFontSize(), 13);
    }

    void cancelAndEscapeReject_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }

    void cancelAndEscapeReject()
    {
        QFETCH(bool, escape);
        FontSizeDialog dialog(11);
        // The lambda captures escape by value; one data row ends the dialog with the Escape key
        // and the other with the Cancel button, and both must give Rejected.
        onNextModal(&dialog, [escape](QWidget* modal) {
            if (escape)
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                QTest::mouseClick(buttonWithText(modal, QStringLiteral("Cancel")), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

ZEVO_GUI_TEST_MAIN(TestAboutAndFontDialogs)
#include "tst_aboutfontdialogs.moc"
