#include "SettingsTestKit.h"

#include "HexText.h"
#include "SettingsGroupModel.h"
#include "UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

DialogDriver::DialogDriver()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
}

DialogDriver& DialogDriver::then(const Action& action)
{
    m_actions << action;
    return *this;
}

bool DialogDriver::waitForSeen(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return m_seen.size() >= count; }, timeoutMs);
}

void DialogDriver::clear()
{
    m_actions.clear();
    m_seen.clear();
}

QString DialogDriver::describe(QWidget* dialog)
{
    QStringList texts;
    const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        QString text = label->text();
        text.remove(QRegularExpression(QStringLiteral(" \\(\\d+s\\)$")));
        if (!text.isEmpty())
            texts << text;
    }
    return dialog->windowTitle() + QStringLiteral(": ") + texts.join(QLatin1Char('|'));
}

// The action runs from the event loop, not from the timer's slot, so a
// dialog it opens in turn is seen by the next poll. A dialog is handed to
// one action only, also when it becomes the active one again after a
// nested one closed: the action that opened the nested one goes on with it.
void DialogDriver::poll()
{
    static const char* const seenMark = "dialogDriverSeen";
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || dialog->property(seenMark).toBool())
        return;
    dialog->setProperty(seenMark, true);
    m_seen << describe(dialog);
    const Action action = m_actions.isEmpty() ? pressCancel() : m_actions.takeFirst();
    QPointer<QWidget> target(dialog);
    QTimer::singleShot(0, dialog, [target, action] {
        if (target)
            action(target);
    });
}

DialogDriver::Action DialogDriver::pressOk()
{
    return [](QWidget* dialog) {
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                const QDialogButtonBox::ButtonRole role = box->buttonRole(button);
                if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole) {
                    clickButton(button);
                    return;
                }
            }
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isDefault()) {
                clickButton(button);
                return;
            }
        }
        if (auto* fileDialog = qobject_cast<QDialog*>(dialog))
            static_cast<QDialog*>(fileDialog)->accept();
    };
}

DialogDriver::Action DialogDriver::pressCancel()
{
    return [](QWidget* dialog) {
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::RejectRole) {
                    clickButton(button);
                    return;
                }
            }
        }
        if (auto* plain = qobject_cast<QDialog*>(dialog))
            plain->reject();
    };
}

DialogDriver::Action DialogDriver::leaveOpen()
{
    return [](QWidget*) {};
}

DialogDriver::Action DialogDriver::typeCode(const QString& code)
{
    return [code](QWidget* dialog) {
        auto* input = dialog->findChild<QLineEdit*>();
        if (input)
            QTest::keyClicks(input, code);
        pressOk()(dialog);
    };
}

DialogDriver::Action DialogDriver::chooseGroup(int group)
{
    return [group](QWidget* dialog) {
        if (auto* spinBox = dialog->findChild<QSpinBox*>()) {
            spinBox->setFocus();
            spinBox->selectAll();
            QTest::keyClicks(spinBox, QString::number(group));
        }
        pressOk()(dialog);
    };
}

DialogDriver::Action DialogDriver::chooseFile(const QString& path)
{
    return [path](QWidget* dialog) {
        auto* fileDialog = qobject_cast<QFileDialog*>(dialog);
        if (!fileDialog) {
            pressCancel()(dialog);
            return;
        }
        // Typed into the file name field, as a user would.
        auto* nameEdit = fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameEdit) {
            pressCancel()(dialog);
            return;
        }
        nameEdit->setFocus();
        nameEdit->selectAll();
        QTest::keyClicks(nameEdit, path);
        QTest::keyClick(nameEdit, Qt::Key_Enter);
    };
}

DialogDriver::Action DialogDriver::inspect(const std::function<void(QWidget*)>& check, const Action& action)
{
    return [check, action](QWidget* dialog) {
        check(dialog);
        action(dialog);
    };
}

void clickButton(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void typeIntoCell(QAbstractItemView* view, const QModelIndex& index, const QString& text)
{
    // A note that closed leaves no window active under the offscreen platform.
    QApplication::setActiveWindow(view->window());
    view->scrollTo(index);
    doubleClick(view->viewport(), view->visualRect(index).center());
    QWidget* editor = view->indexWidget(index);
    if (!editor)
        return;
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Enter);
}

void clickCell(QAbstractItemView* view, const QModelIndex& index, int fromLeft)
{
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    const QPoint point(cell.left() + fromLeft, cell.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

QStringList tableTexts(const QTableView* view)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

bool isCellVisible(QTableView* view, const QModelIndex& index)
{
    return view->viewport()->rect().contains(view->visualRect(index));
}

ScriptedRelay::SettingPoint floatPoint(uchar entry, const QString& name, const QString& unit, float value,
                                       float min, float max, int decimals)
{
    ScriptedRelay::SettingPoint point;
    point.entry = entry;
    point.name = name;
    point.unit = unit;
    point.precisionLead = 5;
    point.precision = quint32(decimals);
    point.min = min;
    point.max = max;
    point.step = 0.01f;
    point.value = value;
    return point;
}

ScriptedRelay::SettingPoint wordPoint(uchar entry, const QString& name, const QString& unit, quint32 word,
                                      uchar width, float min, float max)
{
    ScriptedRelay::SettingPoint point = floatPoint(entry, name, unit, 0, min, max, 0);
    point.step = 1;
    point.width = width;
    point.word = word;
    return point;
}

QStringList uploadRequests(uchar group)
{
    return {QStringLiteral("0A 81 28 03 FE FA 05 01 00 02 01 03 01 01 %1")
                .arg(group, 2, 16, QLatin1Char('0'))
                .toUpper(),
            QStringLiteral("15 81 2A 03 FE F1 06 01 03 00 0A"), QStringLiteral("15 81 2A 03 FE F1 07 01 03 00 09"),
            QStringLiteral("15 81 2A 03 FE F1 09 01 03 00 05"), QStringLiteral("15 81 2A 03 FE F1 08 01 03 00 03"),
            QStringLiteral("15 81 2A 03 FE F1 0B 01 03 00 01")};
}

PageFixture::PageFixture(uchar group, bool isProtection, const SettingViewTimes& times)
    : page(group, isProtection, nullptr, times)
    , busy(&page)
{
    page.resize(1100, 600);
}

bool PageFixture::connect()
{
    if (!bench.connectRelay())
        return false;
    bench.attach(page);
    page.show();
    QApplication::setActiveWindow(&page);
    return QTest::qWaitForWindowActive(&page);
}

bool PageFixture::upload()
{
    bench.clearRequests();
    const int before = dialogs.seen().size();
    dialogs.then(DialogDriver::pressOk());
    clickButton(button(QStringLiteral("uploadButton")));
    if (!dialogs.waitForSeen(before + 1))
        return false;
    const bool uploaded = dialogs.seen().at(before) == QLatin1String("Upload: Upload successful");
    dialogs.clear();
    return uploaded;
}

QPushButton* PageFixture::button(const QString& name) const
{
    return page.findChild<QPushButton*>(name);
}

QTableView* PageFixture::table() const
{
    return page.findChild<QTableView*>(QStringLiteral("settingsTable"));
}

SettingsGroupModel* PageFixture::model() const
{
    return qobject_cast<SettingsGroupModel*>(table()->model());
}

QModelIndex PageFixture::newValueCell(int row) const
{
    return model()->index(row, SettingsGroupModel::NewValueColumn);
}

QStringList PageFixture::requests() const
{
    QStringList texts;
    for (const QByteArray& frame : bench.requests())
        texts << hexText(frame);
    return texts;
}

bool PageFixture::waitForRequests(int count, int timeoutMs) const
{
    return bench.peer.waitForReceived(count, timeoutMs);
}
