#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class AsduModel;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The ASDU parser: hex typed in or handed over from a frame log, shown as a
// table of data items beside the ASDU's hex layout.
class Iec103AsduWidget : public QWidget
{
    Q_OBJECT
public:
    explicit Iec103AsduWidget(QWidget* parent = nullptr);

    QLineEdit* hexInput() const { return m_hexInput; }
    QPushButton* parseButton() const { return m_parseButton; }
    QTableView* itemTable() const { return m_itemTable; }
    QPlainTextEdit* hexView() const { return m_hexView; }

public slots:
    void onDataChanged(const QByteArray& data);
    void parseData(const QByteArray& data);
    void parseInput();
    QString toHexString(const QByteArray& data);

private slots:
    void onHexViewContextMenu(const QPoint& pos);

private:
    QLineEdit* m_hexInput = nullptr;
    QPushButton* m_parseButton = nullptr;
    QTableView* m_itemTable = nullptr;
    QPlainTextEdit* m_hexView = nullptr;
    AsduModel* m_model = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_copyAction = nullptr;
};
