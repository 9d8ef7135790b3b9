/*
 * Checks how four display delegates paint and react to input inside a QTableView. Each test builds
 * a small model, installs a delegate and shows and activates the view. It then does one of three
 * things: renders the viewport into a PaintRecorder and inspects the texts, pixmaps and ellipses
 * painted inside a cell's rectangle; reads the button style options that the ButtonRecorder style
 * collected; or grabs real pixels. Input tests send mouse and key events and watch the delegate's
 * signals with QSignalSpy, or watch the model's values after a combo-box editor opens.
 * initTestCase installs the ButtonRecorder as the application style once, and the button tests
 * clear its list before each render.
 */
#include "BoolButtonDelegate.h"
#include "BoolTextDelegate.h"
#include "ButtonRecorder.h"
#include "GuiTestMain.h"
#include "LEDDelegate.h"
#include "PaintRecorder.h"
#include "Patience.h"
#include "UploadButtonDelegate.h"
#include "UserInput.h"
#include "ZevoResources.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Background colours that the LED tests expect one pixel inside a cell's top-left corner.
// ledStripes expects white or grey depending on the row or column, and ledSelected expects grey
// for the unselected row.
const QColor kGrey(230, 230, 230);
const QColor kWhite(Qt::white);

// Colours that differ between the active and the inactive group. The view
// paints its enabled cells with the active group even while its window is
// inactive, and the delegates take the group it set.
const QColor kActiveText(0, 0, 90);
const QColor kInactiveText(90, 0, 0);
const QColor kActiveHighlight(20, 60, 200);
const QColor kInactiveHighlight(200, 60, 20);

// Gives Text and Highlight different colours in the active and inactive groups, so a recorded pen
// or a grabbed pixel shows which group was used. boolText expects kActiveText, and ledSelected
// expects kActiveHighlight, even with the window inactive.
void setGroupColours(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::Text, kActiveText);
    palette.setColor(QPalette::Inactive, QPalette::Text, kInactiveText);
    palette.setColor(QPalette::Active, QPalette::Highlight, kActiveHighlight);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, kInactiveHighlight);
    widget->setPalette(palette);
}

// Renders a resource icon at 16x16 and converts it to ARGB32. showsImage converts recorded pixmaps
// to the same format, so the two images are compared like for like.
QImage iconImage(const QString& path)
{
    return QIcon(path).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Returns true when any recorded pixmap, after conversion, equals the image. An empty list gives
// false, which the negative icon checks in boolButtonTexts rely on.
bool showsImage(const QList<PaintRecorder::Pixmap>& pixmaps, const QImage& image)
{
    for (const PaintRecorder::Pixmap& pixmap : pixmaps) {
        if (pixmap.image.convertToFormat(QImage::Format_ARGB32) == image)
            return true;
    }
    return false;
}

// A model whose cells hold the given values under the role, one column.
void fillColumn(QStandardItemModel* model, int column, const QList<bool>& values, int role)
{
    // Row i of the column gets values[i] under the role. setItem grows the model when the rows or
    // the column do not exist yet, which the reset case of ledChoiceFollowsItsCell relies on after
    // clear().
    for (int row = 0; row < values.size(); ++row) {
        auto* item = new QStandardItem;
        item->setData(values.at(row), role);
        // The view's own edit triggers need ItemIsEditable, so they cannot open an editor on these
        // cells.
        item->setEditable(false);
        model->setItem(row, column, item);
    }
}

// A one-column table of LED states in the user role, shown with the LED delegate.
struct LedTable
{
    // The model gets one row per state and a single column before the items are filled in.
    explicit LedTable(const QList<bool>& states)
        : model(states.size(), 1)
    {
        fillColumn(&model, 0, states, Qt::UserRole);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
    }
    // Members are destroyed in reverse order: delegate, then view, then model. The view therefore
    // never outlives the model it shows.
    QStandardItemModel model;
    QTableView view;
    // Declared after the view, so &view already points at a constructed view. ledNeedsItsTable
    // shows that a delegate built without the view opens no combo box.
    LEDDelegate delegate{&view};
};

// Returns whether the view became the active window within kPatienceMs. Every caller wraps it in
// QVERIFY, so a test stops before sending input to a window that never activated.
bool showAndActivate(QTableView* view)
{
    view->show();
    QApplication::setActiveWindow(view);
    return QTest::qWaitForWindowActive(view, kPatienceMs);
}

// Each call replaces the recorder held in keep with a new one the size of the viewport, then
// paints the viewport into it. keep owns the recorder; the returned pointer is only valid while
// keep holds it.
PaintRecorder* render(QTableView* view, std::unique_ptr<PaintRecorder>* keep)
{
    *keep = std::make_unique<PaintRecorder>(view->viewport()->size());
    view->viewport()->render(keep->get());
    return keep->get();
}

// The links table: name, state and the button column. Its indexes are the
// same before and after a reset, as in any flat table model.
class LinkTable : public QAbstractTableModel
{
public:
    // beginResetModel/endResetModel tell views and delegates that every row may now mean something
    // else, even though the indexes stay equal. boolButtonForgetsButtonsOnReset depends on this
    // signal pair.
    void setStates(const QList<bool>& states)
    {
        beginResetModel();
        m_states = states;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A valid parent has no children, so the model stays a flat table.
        return parent.isValid() ? 0 : m_states.size();
    }
    // Top-level rows always have three columns: name, state and the button column.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only DisplayRole is answered, and only column 1 carries a value (the bool state).
        // Columns 0 and 2 return an invalid QVariant.
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        return index.column() == 1 ? QVariant(m_states.at(index.row())) : QVariant();
    }

private:
    QList<bool> m_states;
};

// A point of the cell given by its offset from the left or top edge, or,
// for a negative offset, from the right or bottom edge (-1: the last pixel).
QPoint inCell(const QRect& cell, const QPoint& offset)
{
    // For a 119-pixel-wide cell at x 0 (right edge 118), offset 6 gives x 6 and offset -7 gives
    // 118 + 1 - 7 = 112. These are the first and last pixels of a button inset 6 pixels on each
    // side; -6 gives 113, the first margin pixel.
    return QPoint(offset.x() >= 0 ? cell.left() + offset.x() : cell.right() + 1 + offset.x(),
                  offset.y() >= 0 ? cell.top() + offset.y() : cell.bottom() + 1 + offset.y());
}

// Returns the first combo box among the viewport's children, or null when there is none. Editors
// are children of the viewport, so this finds an open LED editor.
QComboBox* openComboBox(QTableView* view)
{
    return view->viewport()->findChild<QComboBox*>();
}

} // namespace

class TestDisplayDelegates : public QObject
{
    Q_OBJECT

private slots:
    // Resources are registered before any ":/icon/" path is loaded. The ButtonRecorder is created
    // with the current style's object name and set as the application style, so every button a
    // delegate draws through the style is recorded.
    void initTestCase()
    {
        initZevoResources();
        m_style = new ButtonRecorder(QApplication::style()->objectName());
        QApplication::setStyle(m_style);
    }

    // Both states use the same delegate, built with "Occurred" plus the warning icon for true and
    // "Disappeared" with an empty icon for false. The third row repeats true with the window made
    // inactive.
    void boolText_data()
    {
        QTest::addColumn<bool>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("inactiveWindow");

        QTest::newRow("true with an icon") << true << "Occurred" << ":/icon/warning2.png" << false;
        QTest::newRow("false without an icon") << false << "Disappeared" << "" << false;
        QTest::newRow("inactive window") << true << "Occurred" << ":/icon/warning2.png" << true;
    }

    void boolText()
    {
        QFETCH(bool, state);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        QFETCH(bool, inactiveWindow);
        QStandardItemModel model(1, 1);
        fillColumn(&model, 0, {state}, Qt::DisplayRole);
        BoolTextDelegate delegate("Occurred", "Disappeared", QIcon(":/icon/warning2.png"), QIcon());
        QTableView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        view.horizontalHeader()->resizeSection(0, 200);
        setGroupColours(&view);
        QVERIFY(showAndActivate(&view));
        // Declared outside the if, so the other window stays alive, and the view stays inactive,
        // until the painting checks are done.
        QWidget other;
        if (inactiveWindow)
            QVERIFY(switchToWindow(&other));
        // Confirms the window state before painting, so the pen check covers the intended active
        // or inactive case.
        QCOMPARE(view.isActiveWindow(), !inactiveWindow);

        std::unique_ptr<PaintRecorder> keep;
        PaintRecorder* recorder = render(&view, &keep);
        const QRect cell = view.visualRect(model.index(0, 0));
        const QList<PaintRecorder::Text> texts = recorder->textsIn(cell);
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.at(0).text, text);
        // The text starts 19 pixels from the cell's left edge. The false row reaches this check
        // too, so the text keeps the same position whether or not an icon is drawn.
        QCOMPARE(qRound(texts.at(0).origin.x()), cell.left() + 19);
        // The pen is the active-group text colour even in the inactive-window row.
        QCOMPARE(texts.at(0).pen, kActiveText);

        const QList<PaintRecorder::Pixmap> pixmaps = recorder->pixmapsIn(cell);
        // The false row has an empty icon, so nothing may be painted as a pixmap, and the icon
        // checks below do not apply.
        if (icon.isEmpty()) {
            QVERIFY(pixmaps.isEmpty());
            return;
        }
        QCOMPARE(pixmaps.size(), 1);
        QVERIFY(showsImage(pixmaps, iconImage(icon)));
        // The icon must lie within the first 17 pixels of the cell, left of where the text starts.
        QVERIFY(pixmaps.at(0).target.left() >= cell.left());
        QVERIFY(pixmaps.at(0).target.right() <= cell.left() + 16);
    }

    // Rows 0 and 1 hold true and false in column 1, and the buttons are painted in column 2. True
    // shows "Disable" with the close icon, and false shows "Enable" with the check icon.
    void boolButtonTexts()
    {
        QStandardItemModel model(2, 3);
        fillColumn(&model, 1, {true, false}, Qt::DisplayRole);
        BoolButtonDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        QVERIFY(showAndActivate(&view));

        std::unique_ptr<PaintRecorder> keep;
        // Showing the view already painted buttons into the recorder's list. Clearing it just
        // before the render leaves exactly the buttons of this render.
        m_style->buttons.clear();
        PaintRecorder* recorder = render(&view, &keep);
        const QRect enabled = view.visualRect(model.index(0, 2));
        const QRect disabled = view.visualRect(model.index(1, 2));

        // 6 pixels off the left and right, 1 off the top and bottom.
        QCOMPARE(m_style->buttons.size(), 2);
        for (int row = 0; row < 2; ++row) {
            const ButtonRecorder::Button& button = m_style->buttons.at(row);
            const QRect cell = row == 0 ? enabled : disabled;
            QCOMPARE(button.rect, QRect(cell.left() + 6, cell.top() + 1, cell.width() - 12, cell.height() - 2));
            QCOMPARE(button.text, QString(row == 0 ? "Disable" : "Enable"));
            QVERIFY(button.hasIcon);
            QCOMPARE(button.iconSize, QSize(16, 16));
            // The state is exactly State_Enabled, with no hover, pressed or focus flag, and the
            // style option carries no widget.
            QCOMPARE(button.state, QStyle::State(QStyle::State_Enabled));
            QVERIFY(!button.hasWidget);
        }
        // Inside each button cell the only text drawn is the button's label.
        QCOMPARE(recorder->textStringsIn(enabled), QStringList{"Disable"});
        QCOMPARE(recorder->textStringsIn(disabled), QStringList{"Enable"});
        QVERIFY(showsImage(recorder->pixmapsIn(enabled), iconImage(":/icon/close.png")));
        QVERIFY(!showsImage(recorder->pixmapsIn(enabled), iconImage(":/icon/check.png")));
        QVERIFY(showsImage(recorder->pixmapsIn(disabled), iconImage(":/icon/check.png")));
        QVERIFY(!showsImage(recorder->pixmapsIn(disabled), iconImage(":/icon/close.png")));
    }

    // The button spans the cell but for 6 pixels left and right and 1 at the
    // top and bottom; only the release position counts.
    void boolButtonClicks_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QPoint>("press"); // see inCell()
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("clicked");

        // (60, 12) lies inside the button of the 119x23 cell that boolButtonClicks sets up.
        const QPoint middle(60, 12);
        QTest::newRow("on the button") << 2 << middle << middle << true;
        // x 6 is the first button pixel and x 5 the last margin pixel. Negative offsets follow
        // inCell: -7 gives x 112, the last button pixel, and -6 gives x 113.
        QTest::newRow("just inside the left edge") << 2 << QPoint(6, 12) << QPoint(6, 12) << true;
        QTest::newRow("in the cell's margin") << 2 << QPoint(3, 12) << QPoint(3, 12) << false;
        QTest::newRow("left margin") << 2 << QPoint(5, 12) << QPoint(5, 12) << false;
        QTest::newRow("just inside the right edge") << 2 << QPoint(-7, 12) << QPoint(-7, 12) << true;
        QTest::newRow("right margin") << 2 << QPoint(-6, 12) << QPoint(-6, 12) << false;
        // The button covers y 1 to 21 of the 23-pixel cell. y 0 is the top margin, -1 gives y 22
        // (bottom margin) and -2 gives y 21 (last button row).
        QTest::newRow("top margin") << 2 << QPoint(60, 0) << QPoint(60, 0) << false;
        QTest::newRow("just below the top edge") << 2 << QPoint(60, 1) << QPoint(60, 1) << true;
        QTest::newRow("bottom margin") << 2 << QPoint(60, -1) << QPoint(60, -1) << false;
        QTest::newRow("just above the bottom edge") << 2 << QPoint(60, -2) << QPoint(60, -2) << true;
        // Only the release position decides: a press in the margin followed by a release on the
        // button is a click, and the reverse is not.
        QTest::newRow("pressed beside, released on it") << 2 << QPoint(3, 12) << middle << true;
        QTest::newRow("pressed on it, released beside") << 2 << middle << QPoint(3, 12) << false;
        // Column 1 holds the bool value, not a button, so a click there emits nothing.
        QTest::newRow("another column") << 1 << middle << middle << false;
    }

    void boolButtonClicks()
    {
        QFETCH(int, column);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(bool, clicked);
        QStandardItemModel model(2, 3);
        fillColumn(&model, 1, {true, false}, Qt::DisplayRole);
        BoolButtonDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        // Sections of 120 by 24 pixels give a 119x23 cell once the grid line is taken off. The
        // offsets in the data table are counted against that size.
        view.horizontalHeader()->resizeSection(1, 120);
        view.horizontalHeader()->resizeSection(2, 120);
        // Lowers the minimum section size so the header cannot keep row 1 from being 24 pixels
        // tall.
        view.verticalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->resizeSection(1, 24);
        QVERIFY(showAndActivate(&view));
        // boolButtonBeforeItsFirstPaint shows that a click counts only after the delegate has
        // painted the cell, so the test paints before clicking.
        view.viewport()->repaint();

        QSignalSpy spy(&delegate, &BoolButtonDelegate::buttonClicked);
        const QRect cell = view.visualRect(model.index(1, column));
        QCOMPARE(cell.size(), QSize(119, 23)); // less the grid line
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, inCell(cell, press));
        QCOMPARE(spy.count(), 0);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, inCell(cell, release));
        QCOMPARE(spy.count(), clicked ? 1 : 0);
        // The signal's argument is the index of the button cell, row 1 and column 2, not the
        // column 1 value cell.
        if (clicked)
            QCOMPARE(spy.at(0).at(0).toModelIndex(), model.index(1, 2));
    }

    // Column 2 holds an editable item, yet a double-click on the button cell must leave no editor
    // open there.
    void boolButtonConsumesEvents()
    {
        QStandardItemModel model(1, 3);
        fillColumn(&model, 1, {true}, Qt::DisplayRole);
        model.setItem(0, 2, new QStandardItem("editable"));
        BoolButtonDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        QVERIFY(showAndActivate(&view));
        doubleClick(view.viewport(), view.visualRect(model.index(0, 2)).center());
        QVERIFY(!view.indexWidget(model.index(0, 2)));
    }

    // The delegate is installed after the view's first paint. A click before it has painted column
    // 2 emits nothing, and the same click after a repaint emits once.
    void boolButtonBeforeItsFirstPaint()
    {
        QStandardItemModel model(1, 3);
        fillColumn(&model, 1, {true}, Qt::DisplayRole);
        QTableView view;
        view.setModel(&model);
        QVERIFY(showAndActivate(&view));
        view.viewport()->repaint();

        BoolButtonDelegate delegate;
        view.setItemDelegateForColumn(2, &delegate);
        QSignalSpy spy(&delegate, &BoolButtonDelegate::buttonClicked);
        const QPoint pos = view.visualRect(model.index(0, 2)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(spy.count(), 0);

        view.viewport()->repaint();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(spy.count(), 1);
    }

    // After a reset the row may hold another link than the button showed.
    void boolButtonForgetsButtonsOnReset()
    {
        // LinkTable keeps the same indexes across a reset, so a stale button would still match row
        // 1 unless the delegate drops what it knew on reset.
        LinkTable model;
        model.setStates({true, true});
        BoolButtonDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegateForColumn(2, &delegate);
        QVERIFY(showAndActivate(&view));
        // Paints the buttons while both states are true.
        view.viewport()->repaint();

        // After the reset and before any repaint, a click on the old button position must emit
        // nothing. After a repaint, the same point emits with index (1, 2).
        model.setStates({false, false});
        QSignalSpy spy(&delegate, &BoolButtonDelegate::buttonClicked);
        const QPoint pos = view.visualRect(model.index(1, 2)).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(spy.count(), 0);

        view.viewport()->repaint();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toModelIndex(), model.index(1, 2));
    }

    // Expected LED diameters for three cell sizes: 50x22 gives 13, 31x31 gives 18 and 20x60 gives
    // 12.
    void ledSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("diameter");

        QTest::newRow("50 x 22") << 50 << 22 << 13;
        QTest::newRow("31 x 31") << 31 << 31 << 18;
        QTest::newRow("20 x 60") << 20 << 60 << 12;
    }

    void ledSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, diameter);
        LedTable table({true, false});
        QStandardItemModel& model = table.model;
        QTableView& view = table.view;
        // Without the grid, visualRect is exactly width by height, which the check below compares.
        // With the grid, a cell is one pixel smaller, as boolButtonClicks shows.
        view.setShowGrid(false);
        // A minimum of 1 lets 20- and 22-pixel sections keep their size instead of being raised to
        // the headers' default minimum.
        view.horizontalHeader()->setMinimumSectionSize(1);
        view.verticalHeader()->setMinimumSectionSize(1);
        view.horizontalHeader()->resizeSection(0, width);
        view.verticalHeader()->resizeSection(0, height);
        view.verticalHeader()->resizeSection(1, height);
        QVERIFY(showAndActivate(&view));

        std::unique_ptr<PaintRecorder> keep;
        PaintRecorder* recorder = render(&view, &keep);
        for (int row = 0; row < 2; ++row) {
            const QRect cell = view.visualRect(model.index(row, 0));
            QCOMPARE(cell.size(), QSize(width, height));
            const QList<PaintRecorder::Shape> leds = recorder->ellipsesIn(cell);
            QCOMPARE(leds.size(), 1);
            QCOMPARE(leds.at(0).rect.size(), QSizeF(diameter, diameter));
            // The LED must be centred in the cell within one pixel on each axis.
            QVERIFY(qAbs(leds.at(0).rect.center().x() - cell.center().x()) <= 1.0);
            QVERIFY(qAbs(leds.at(0).rect.center().y() - cell.center().y()) <= 1.0);
            // By default, true is painted green and false red.
            QCOMPARE(leds.at(0).brush, row == 0 ? QColor(Qt::green) : QColor(Qt::red));
        }
    }

    // setOnColor changes both the on-state brush and the name of the first combo item. The off
    // item stays "Red", and a true value makes item 0 current.
    void ledOnColour()
    {
        QStandardItemModel model(1, 1);
        fillColumn(&model, 0, {true}, Qt::UserRole);
        QTableView view;
        LEDDelegate delegate(&view);
        delegate.setOnColor(Qt::blue, "Blue");
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        QVERIFY(showAndActivate(&view));
        std::unique_ptr<PaintRecorder> keep;
        PaintRecorder* recorder = render(&view, &keep);
        const QList<PaintRecorder::Shape> leds = recorder->ellipsesIn(view.visualRect(model.index(0, 0)));
        QCOMPARE(leds.size(), 1);
        QCOMPARE(leds.at(0).brush, QColor(Qt::blue));

        doubleClick(view.viewport(), view.visualRect(model.index(0, 0)).center());
        QComboBox* comboBox = openComboBox(&view);
        QVERIFY(comboBox);
        QCOMPARE(comboBox->itemText(0), QString("Blue"));
        QCOMPARE(comboBox->itemText(1), QString("Red"));
        QCOMPARE(comboBox->currentIndex(), 0);
    }

    // mode decides whether the background stripes run by row (mode 0) or by column (mode 1). In
    // white, true marks a white cell and false a grey one: rows 4 to 7 of 9, or columns 2 to 5 of
    // 10.
    void ledStripes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("byRow");
        QTest::addColumn<QList<bool>>("white");

        const bool w = true;
        const bool g = false;
        QTest::newRow("mode 0") << 0 << 9 << 1 << true << QList<bool>{g, g, g, g, w, w, w, w, g};
        QTest::newRow("mode 1, ten columns") << 1 << 1 << 10 << false << QList<bool>{g, g, w, w, w, w, g, g, g, g};
    }

    void ledStripes()
    {
        QFETCH(int, mode);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, byRow);
        QFETCH(QList<bool>, white);
        // The model has no items, so the stripes cannot come from cell data.
        QStandardItemModel model(rows, columns);
        QTableView view;
        LEDDelegate delegate(&view);
        delegate.setMode(mode);
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        // Forty-pixel columns in a 600x400 view keep all ten columns, or all nine rows, inside the
        // grabbed viewport.
        view.horizontalHeader()->setDefaultSectionSize(40);
        view.resize(600, 400);
        QVERIFY(showAndActivate(&view));
        // grab() gives real pixels, unlike PaintRecorder, so painted background colours can be
        // compared directly.
        const QImage image = view.viewport()->grab().toImage();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Sampled one pixel inside the top-left corner, past the grid line.
                const QPoint corner = view.visualRect(model.index(row, column)).topLeft() + QPoint(1, 1);
                QCOMPARE(image.pixelColor(corner), white.at(byRow ? row : column) ? kWhite : kGrey);
            }
        }
    }

    void ledSelected_data()
    {
        QTest::addColumn<bool>("inactiveWindow");

        QTest::newRow("active window") << false;
        QTest::newRow("inactive window") << true;
    }

    void ledSelected()
    {
        QFETCH(bool, inactiveWindow);
        LedTable table({true, true});
        QStandardItemModel& model = table.model;
        QTableView& view = table.view;
        setGroupColours(&view);
        QVERIFY(showAndActivate(&view));
        // A click two pixels inside row 1 selects it.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.visualRect(model.index(1, 0)).topLeft() + QPoint(2, 2));
        QVERIFY(view.selectionModel()->isSelected(model.index(1, 0)));
        QWidget other;
        if (inactiveWindow)
            QVERIFY(switchToWindow(&other));
        QCOMPARE(view.isActiveWindow(), !inactiveWindow);

        const QImage image = view.viewport()->grab().toImage();
        const auto corner = [&](int row) { return view.visualRect(model.index(row, 0)).topLeft() + QPoint(1, 1); };
        // Both rows hold true, so the difference comes only from selection. The selected row gets
        // the active highlight even in the inactive window, and the other row stays grey.
        QCOMPARE(image.pixelColor(corner(1)), kActiveHighlight);
        QCOMPARE(image.pixelColor(corner(0)), kGrey);
    }

    // A double-click on the false row 1 opens a combo box over exactly that cell, with "Red"
    // current and the popup already shown.
    void ledChoice()
    {
        LedTable table({false, false});
        QStandardItemModel& model = table.model;
        QTableView& view = table.view;
        QVERIFY(showAndActivate(&view));

        const QRect cell = view.visualRect(model.index(1, 0));
        doubleClick(view.viewport(), cell.center());
        QComboBox* comboBox = openComboBox(&view);
        QVERIFY(comboBox);
        QCOMPARE(comboBox->geometry(), cell);
        QCOMPARE(comboBox->currentText(), QString("Red"));
        QVERIFY(comboBox->view()->isVisible());

        // Up then Return picks the item above "Red" and writes true to row 1 only. The editor is
        // removed later, so its absence is awaited.
        QTest::keyClick(comboBox->view(), Qt::Key_Up);
        QTest::keyClick(comboBox->view(), Qt::Key_Return);
        QCOMPARE(model.index(1, 0).data(Qt::UserRole), QVariant(true));
        QCOMPARE(model.index(0, 0).data(Qt::UserRole), QVariant(false));
        QTRY_VERIFY_WITH_TIMEOUT(!openComboBox(&view), kPatienceMs);
    }

    // Each double-click adds one combo box, and earlier ones stay among the viewport's children.
    // Down then Escape closes each popup without a choice.
    void ledPopupClosedWithoutAChoice()
    {
        LedTable table({false, true});
        QStandardItemModel& model = table.model;
        QTableView& view = table.view;
        QVERIFY(showAndActivate(&view));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        for (int row = 0; row < 2; ++row) {
            doubleClick(view.viewport(), view.visualRect(model.index(row, 0)).center());
            const QList<QComboBox*> boxes = view.viewport()->findChildren<QComboBox*>();
            QCOMPARE(boxes.size(), row + 1);
            QComboBox* comboBox = boxes.last();
            QTRY_VERIFY_WITH_TIMEOUT(comboBox->view()->isVisible(), kPatienceMs);
            QTest::keyClick(comboBox->view(), Qt::Key_Down);
            QTest::keyClick(comboBox->view(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!comboBox->view()->isVisible(), kPatienceMs);
        }
        // Lets pending hide events run before the visibility checks.
        QApplication::processEvents();

        // Left behind, but never drawn over the LEDs.
        for (QComboBox* comboBox : view.viewport()->findChildren<QComboBox*>())
            QVERIFY(!comboBox->isVisible());
        // Escaping must neither emit dataChanged nor change either value.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.index(0, 0).data(Qt::UserRole), QVariant(false));
        QCOMPARE(model.index(1, 0).data(Qt::UserRole), QVariant(true));
    }

    // Built without the view, the delegate opens no combo box on a double-click.
    void ledNeedsItsTable()
    {
        QStandardItemModel model(1, 1);
        fillColumn(&model, 0, {false}, Qt::UserRole);
        QTableView view;
        LEDDelegate delegate;
        view.setModel(&model);
        view.setItemDelegate(&delegate);
        QVERIFY(showAndActivate(&view));
        doubleClick(view.viewport(), view.visualRect(model.index(0, 0)).center());
        QVERIFY(!openComboBox(&view));
    }

    // The model may change while the popup is open; the choice belongs to
    // the cell that was double-clicked, wherever it went.
    void ledChoiceFollowsItsCell_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("checkedRow"); // -1: none

        // The double-click is on row 2. A row inserted at 0 moves that cell to row 3, removing row
        // 0 moves it to row 1, and after a reset no row may become true.
        QTest::newRow("row inserted above") << "insert" << 3;
        QTest::newRow("row removed above") << "remove" << 1;
        QTest::newRow("model reset") << "reset" << -1;
    }

    void ledChoiceFollowsItsCell()
    {
        QFETCH(QString, change);
        QFETCH(int, checkedRow);
        LedTable table({false, false, false, false});
        QStandardItemModel& model = table.model;
        QTableView& view = table.view;
        QVERIFY(showAndActivate(&view));

        doubleClick(view.viewport(), view.visualRect(model.index(2, 0)).center());
        QComboBox* comboBox = openComboBox(&view);
        QVERIFY(comboBox);
        if (change == "insert") {
            // The inserted row gets false, so only the followed cell can turn true.
            model.insertRow(0, new QStandardItem);
            model.item(0)->setData(false, Qt::UserRole);
        } else if (change == "remove") {
            model.removeRow(0);
        } else {
            // clear() drops the columns as well, and fillColumn rebuilds the four rows. The new
            // items are not the cell that was double-clicked.
            model.clear();
            fillColumn(&model, 0, {false, false, false, false}, Qt::UserRole);
        }
        QTest::keyClick(comboBox->view(), Qt::Key_Up);
        QTest::keyClick(comboBox->view(), Qt::Key_Return);

        // Runs over the current row count: five rows after the insert, three after the removal,
        // four after the reset.
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.index(row, 0).data(Qt::UserRole).toBool(), row == checkedRow);
    }

    // The model is destroyed while the popup is open. Choosing an item afterwards must still end
    // with the combo box gone.
    void ledModelGoneDuringThePopup()
    {
        auto model = std::make_unique<QStandardItemModel>(2, 1);
        fillColumn(model.get(), 0, {false, false}, Qt::UserRole);
        QTableView view;
        LEDDelegate delegate(&view);
        view.setModel(model.get());
        view.setItemDelegate(&delegate);
        QVERIFY(showAndActivate(&view));
        doubleClick(view.viewport(), view.visualRect(model->index(1, 0)).center());
        QComboBox* comboBox = openComboBox(&view);
        QVERIFY(comboBox);
        model.reset();
        QTest::keyClick(comboBox->view(), Qt::Key_Up);
        QTest::keyClick(comboBox->view(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!openComboBox(&view), kPatienceMs);
    }

    // The delegate covers column 1 only. Each of the three rows gets one "Upload" button inset 4
    // pixels on every side, and column 0 stays without text.
    void uploadButton()
    {
        QStandardItemModel model(3, 2);
        UploadButtonDelegate delegate;
        QTableView view;
        view.setModel(&model);
        view.setItemDelegateForColumn(1, &delegate);
        QVERIFY(showAndActivate(&view));

        std::unique_ptr<PaintRecorder> keep;
        m_style->buttons.clear();
        PaintRecorder* recorder = render(&view, &keep);
        QCOMPARE(m_style->buttons.size(), 3);
        for (int row = 0; row < 3; ++row) {
            const QRect cell = view.visualRect(model.index(row, 1));
            QCOMPARE(recorder->textStringsIn(cell), QStringList{"Upload"});
            QVERIFY(recorder->textStringsIn(view.visualRect(model.index(row, 0))).isEmpty());
            const ButtonRecorder::Button& button = m_style->buttons.at(row);
            QCOMPARE(button.rect, QRect(cell.left() + 4, cell.top() + 4, cell.width() - 8, cell.height() - 8));
            QCOMPARE(button.text, QString("Upload"));
            QCOMPARE(button.state, QStyle::State(QStyle::State_Enabled));
            QVERIFY(!button.hasWidget);
        }

        QSignalSpy spy(&delegate, &UploadButtonDelegate::uploadClicked);
        const QRect cell = view.visualRect(model.index(2, 1));
        // The centre and a point one pixel inside the corner, which lies in the 4-pixel inset,
        // both emit. A click in column 0 emits nothing. Each signal carries the row as an int,
        // here 2.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, cell.topLeft() + QPoint(1, 1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.visualRect(model.index(1, 0)).center());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 2);
    }

private:
    // Buttons collect here across every paint, so tests clear the list right before the render
    // they count.
    ButtonRecorder* m_style = nullptr; // owned by the application
};

ZEVO_GUI_TEST_MAIN(TestDisplayDelegates)
#include "tst_displaydelegates.moc"
