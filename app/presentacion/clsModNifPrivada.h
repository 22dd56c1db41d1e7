#pragma once
// The owner of the change-of-NIF dialog: registers the tables that hold NIFs, names the
// persons table, prepares the texts and the data database's path, and decides for which kind
// of record a NIF may change and to what. Also the change of NIF the list windows reach.
#include "F_NIF.h"
#include "VentanaLista.h"

#include <functional>
#include <memory>

class TESVA_MAIN;

class clsModNifPrivada : public IValidarNif {
public:
    explicit clsModNifPrivada(TESVA_MAIN& contexto);
    ~clsModNifPrivada();

    F_NIF& frmNif() { return *m_frmNif; }
    QString strIdioma() const { return m_frmNif->strIdioma; }

    // May a record of that kind take the NIF? On false p_strMensaje holds the reason.
    bool booValidarNif(const QString& p_strObjeto, const QString& p_strNif, QString& p_strMensaje) override;
    // Shows the dialog modally; its texts are fetched first in the dialog's language.
    void ModificarNif();

    // How the dialog is shown: exec() unless set (tests answer without blocking).
    std::function<void(QDialog&)> mostrarModal;

private:
    TESVA_MAIN& m_ctx;
    std::unique_ptr<F_NIF> m_frmNif;
};

// The list windows' change of NIF: one owner per change.
class ModificadorNif : public IModificarNif {
public:
    explicit ModificadorNif(TESVA_MAIN& contexto) : m_ctx(contexto) {}
    bool ModificarNif(const Peticion& peticion, QString& nuevoNif) override;
    std::function<void(QDialog&)> mostrarModal;

private:
    TESVA_MAIN& m_ctx;
};
