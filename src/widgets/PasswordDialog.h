#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for a code before an operation. For the operation confirm code the
// hint states the code; for the password (or whenever the two configured
// codes are equal) nothing of the code is shown. exec() is Accepted only
// after the typed text matched exactly.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordDialog(QWidget* parent, const QString& expectedCode);

    bool isConfirmCodeMode() const { return m_confirmMode; }

private slots:
    void onOkClicked();
    void onCancelClicked();

private:
    QString m_expectedCode;
    QLineEdit* m_codeInput = nullptr;
    bool m_confirmMode = false;
};
