#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>

class QLabel;
class QTimer;

// The program's message box. With seconds above 0 the text carries a
// countdown and the dialog closes itself as rejected when it runs out;
// exec() is Accepted only when OK was pressed.
class AutoCloseDialog : public QDialog
{
    Q_OBJECT
public:
    AutoCloseDialog(const QString& title, const QString& text, const QIcon& icon = QIcon(), int seconds = 0,
                    const QString& okText = QString(), const QString& cancelText = QString(),
                    QWidget* parent = nullptr);

public slots:
    void updateCountdown();

private:
    void showText();

    QLabel* m_iconLabel = nullptr;
    QLabel* m_messageLabel = nullptr;
    QTimer* m_timer = nullptr;
    QString m_text;
    int m_remaining = 0;
};
