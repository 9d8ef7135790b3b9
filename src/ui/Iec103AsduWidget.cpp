/*
 * Turns an ASDU, typed as hex or handed over as bytes through onDataChanged, into a table of its
 * data items and a formatted hex view. Both ways end in parseData, which asks
 * IEC103MessageDispatcher to parse the bytes. A valid result refills the AsduModel behind the
 * table and the hex view; an invalid one shows an error dialog and leaves both views showing the
 * previous ASDU. The hex view's context menu is built anew each time from two actions the widget
 * owns.
 */
#include "Iec103AsduWidget.h"

#include "AsduModel.h"
#include "AutoCloseDialog.h"
#include "IEC103MessageDispatcher.h"
#include "ZevoResources.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

Iec103AsduWidget::Iec103AsduWidget(QWidget* parent)
    : QWidget(parent)
{
    // Runs before the first ":/icon/" path below is loaded.
    initZevoResources();
    setWindowIcon(QIcon(QStringLiteral(":/icon/model.png")));
    setWindowTitle(tr("IEC 60870-5-103 ASDU Parser"));
    // Drops the context help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_hexInput = new QLineEdit(this);
    m_hexInput->setPlaceholderText(tr("Enter ASDU in hex, e.g., 0A 81 09 01 FE F1 04 2A ..."));

    m_parseButton = new QPushButton(QIcon(QStringLiteral(":/icon/parse.png")), tr("Parse"), this);
    // Return in the input must not press the button.
    m_parseButton->setAutoDefault(false);
    connect(m_parseButton, &QPushButton::clicked, this, &Iec103AsduWidget::parseInput);

    m_model = new AsduModel(this);
    m_itemTable = new QTableView(this);
    m_itemTable->setModel(m_model);
    m_itemTable->setAlternatingRowColors(true);
    m_itemTable->horizontalHeader()->setStretchLastSection(true);
    m_itemTable->verticalHeader()->hide();
    m_itemTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_itemTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_itemTable->resizeColumnsToContents(); // the headers whole before the first parse

    m_hexView = new QPlainTextEdit(this);
    m_hexView->setReadOnly(true);
    m_hexView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_hexView->setMinimumWidth(200);
    m_hexView->setFont(QFont(QStringLiteral("Courier New"), 10));
    m_hexView->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(m_hexView, &QWidget::customContextMenuRequested, this, &Iec103AsduWidget::onHexViewContextMenu);

    m_selectAllAction = new QAction(QIcon(QStringLiteral(":/icon/select-all.png")), tr("Select All"), this);
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
    // Both actions act on the hex view only, not on the input line or the table.
    connect(m_selectAllAction, &QAction::triggered, m_hexView, &QPlainTextEdit::selectAll);
    m_copyAction = new QAction(QIcon(QStringLiteral(":/icon/copy.png")), tr("Copy"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, m_hexView, &QPlainTextEdit::copy);

    auto* topRow = new QHBoxLayout;
    topRow->addWidget(m_hexInput);
    topRow->addWidget(m_parseButton);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_itemTable);
    splitter->addWidget(m_hexView);
    // Room for the table's eight columns first; the hex view keeps its own width.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topRow);
    layout->addWidget(splitter, 1);
}

void Iec103AsduWidget::onDataChanged(const QByteArray& data)
{
    // The input shows the bytes even when they fail to parse, and parseData gets the bytes
    // themselves rather than the text read back.
    m_hexInput->setText(toHexString(data));
    m_hexInput->home(false); // the start of a long ASDU in view
    parseData(data);
}

void Iec103AsduWidget::parseData(const QByteArray& data)
{
    const ParsedAsdu asdu = IEC103MessageDispatcher::parseAsdu(data);
    if (!asdu.valid) {
        AutoCloseDialog error(tr("Parse Error"), tr("Failed to parse the ASDU. Please check the hex format and length."),
                              QIcon(QStringLiteral(":/icon/failure.png")), 10, QString(), QString(), this);
        // Modal: this returns only once the dialog closes, and the model and hex view are left
        // untouched.
        error.exec();
        return;
    }
    m_model->setItems(asdu);
    // Column widths follow each new ASDU's contents.
    m_itemTable->resizeColumnsToContents();
    m_hexView->setPlainText(IEC103MessageDispatcher::formatAsduHex(asdu));
}

void Iec103AsduWidget::parseInput()
{
    // simplified trims the text and turns every run of whitespace into one space, which remove
    // then drops, so " 0A  81\t09 " becomes "0A8109"; QByteArray::fromHex then skips any character
    // that is not a hex digit.
    const QString text = m_hexInput->text().simplified().remove(QLatin1Char(' '));
    // An empty input parses nothing and shows no error.
    if (text.isEmpty())
        return;
    parseData(QByteArray::fromHex(text.toLatin1()));
}

QString Iec103AsduWidget::toHexString(const QByteArray& data)
{
    return IEC103MessageDispatcher::toHexString(data);
}

void Iec103AsduWidget::onHexViewContextMenu(const QPoint& pos)
{
    auto* menu = new QMenu(this);
    // Each menu deletes itself once hidden; the actions belong to the widget, so they outlive the
    // menu and are added again to the next one.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->addAction(m_selectAllAction);
    menu->addAction(m_copyAction);
    // The signal's position is in viewport coordinates, hence the viewport's mapping; popup
    // returns at once rather than blocking.
    menu->popup(m_hexView->viewport()->mapToGlobal(pos));
}
