#pragma once
// ctlTextBox: the formatted entry field of the entry windows. One inner edit field fills the
// control; the field format (kind, sign, upper case, character classes, refused characters,
// digits and decimals) decides which characters reach it and how a number is cut when the
// user leaves it. Every way of putting text in (typing, pasting by key, menu or middle
// button, input methods) goes through the same character filter, and the field holds one
// line. The screen manager sets the members below by name.
#include <QFrame>
#include <QLineEdit>

class ctlTextBox;

namespace ui::detail {
class TextBoxEdit : public QLineEdit {
public:
    explicit TextBoxEdit(ctlTextBox* owner);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    ctlTextBox* m_owner;
};
} // namespace ui::detail

class ctlTextBox : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString strValorGotFocus MEMBER strValorGotFocus)
    Q_PROPERTY(int lngNumeroMaximoDigitos MEMBER lngNumeroMaximoDigitos)
    Q_PROPERTY(int lngDecimales MEMBER lngDecimales)
    Q_PROPERTY(bool booCualquierCaracter MEMBER booCualquierCaracter)
    Q_PROPERTY(bool booAlfabeticos MEMBER booAlfabeticos)
    Q_PROPERTY(bool booDigitos MEMBER booDigitos)
    Q_PROPERTY(bool booEspacios MEMBER booEspacios)
    Q_PROPERTY(QString strOtrosCaracteres MEMBER strOtrosCaracteres)
    Q_PROPERTY(QString strProhibidos MEMBER strProhibidos)
    Q_PROPERTY(bool booTabStop READ booTabStop WRITE setBooTabStop)
    Q_PROPERTY(bool TabStop READ booTabStop WRITE setBooTabStop)
    Q_PROPERTY(QString strCaracteresAceptados READ strCaracteresAceptados)
    Q_PROPERTY(QString strCodigo READ strCodigo WRITE setStrCodigo)
    Q_PROPERTY(int lngCodigo READ lngCodigo)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(int lngMaxLength READ lngMaxLength WRITE setLngMaxLength)
    Q_PROPERTY(QString strToolTipText READ strToolTipText WRITE setStrToolTipText)
    Q_PROPERTY(int intAlineacion READ intAlineacion WRITE setIntAlineacion)
    Q_PROPERTY(bool Enabled READ isEnabledBox WRITE setEnabledBox)
    Q_PROPERTY(int lngBackColor READ lngBackColor WRITE setLngBackColor)
    Q_PROPERTY(bool booSigno READ booSigno WRITE setBooSigno)
    Q_PROPERTY(QString strFormato READ strFormato WRITE setStrFormato)
    Q_PROPERTY(bool booMayusculas READ booMayusculas WRITE setBooMayusculas)

public:
    explicit ctlTextBox(QWidget* parent = nullptr);

    QString strValorGotFocus;
    int lngNumeroMaximoDigitos = 0;
    int lngDecimales = 0;
    bool booCualquierCaracter = true;
    bool booAlfabeticos = false;
    bool booDigitos = false;
    bool booEspacios = false;
    QString strOtrosCaracteres;
    QString strProhibidos;

    bool booTabStop() const;
    void setBooTabStop(bool on);
    QString strCaracteresAceptados() const;
    void Enfocar();
    QString strCodigo() const { return m_codigo; }
    void setStrCodigo(const QString& code);
    int lngCodigo() const;
    QString Text() const;
    void setText(const QString& text);
    int lngMaxLength() const { return m_maxLength; }
    void setLngMaxLength(int n) { m_maxLength = n; }
    QString strToolTipText() const;
    void setStrToolTipText(const QString& tip);
    int intAlineacion() const;
    void setIntAlineacion(int code);
    bool isEnabledBox() const;
    void setEnabledBox(bool on);
    int lngBackColor() const;
    void setLngBackColor(int bgr);
    bool booSigno() const { return m_signo; }
    void setBooSigno(bool on) { m_signo = on; }
    QString strFormato() const { return m_formato; }
    void setStrFormato(const QString& kind);
    bool booMayusculas() const { return m_mayusculas; }
    void setBooMayusculas(bool on) { m_mayusculas = on; }

    // The key filter: the character (as typed) that reaches the field, or a null character
    // when it is refused. `code` is the character's byte in the Windows-1252 page (-1 when
    // the page lacks it); control codes (3 copy, 22 paste, 24 cut) pass through it too.
    QChar filter(QChar ch, int code) const;
    // Inserts text as if typed: every character through the filter, line breaks and other
    // control characters refused.
    void insertFiltered(const QString& text);

    QLineEdit* inner() const { return m_txt; }

signals:
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class ui::detail::TextBoxEdit;
    void focusEntry();
    void focusExit();
    void setColours(const QColor& back, const QColor& fore);

    ui::detail::TextBoxEdit* m_txt;
    QString m_formato = QStringLiteral("TEXTO");
    bool m_signo = false;
    bool m_tabStop = true;  // the tab stop set; a disabled box takes no focus whatever it is
    bool m_mayusculas = false;
    QString m_codigo;
    int m_maxLength = 0;
};
