#pragma once
// One declarant's return inside a presentation: its declarant records, its perceptor group
// and two temporary files, the diskette records ("KDD") and the barcode records ("KDP").
#include "clsGrupoPerceptor.h"
#include "PrincipalFicheros.h"
#include "RegistrosPersonas.h"

#include "runtime/Collection.h"

#include <QString>
#include <cstdint>
#include <memory>

class clsPresentacion;

class clsDeclaracion {
public:
    // Creates the declarant, the perceptor group and both temporary files.
    clsDeclaracion();
    // Leaves the temporary files alone (Terminar deletes them).
    ~clsDeclaracion();

    // The owning presentation (not owned).
    clsPresentacion* objPresentacion = nullptr;
    std::unique_ptr<clsDeclarante> objDeclarante;
    std::unique_ptr<clsGrupoPerceptor> objGrupoPerceptor;
    QString strFicheroPDF;
    QString strFicheroDisco;

    // Drops the back reference, the perceptor group and the declarant, then deletes both
    // temporary files; errors are ignored.
    void Terminar();
    std::int16_t intEjercicio() const { return 2003; }
    // RETENEDOR.REF_8 and RETENEDOR.NIF_RET_1 of the declarant.
    QString strReferencia();
    QString strNifDeclarante();

    // The summary DEC_188 against the perceptor group: 560, 550, 570, 590, 580.
    bool booValidarDeclaracion(rt::Collection& p_colErrores);
    void CrearFicherosTemporales();
    void EliminarFicherosTemporales();
    // Saves a record "1" (ORIGEN_FIC, SOPORTE "D" and SELLO rewritten) or "2" (EJ_DEVENGO
    // 2003 written "0000") to the diskette records, and its barcode record, folded and in
    // the OEM code page, to the barcode records.
    //
    // p_booComprobado: the record loop's word that the perceptor line passed every check of
    // its group. The barcode records are read only by the administration copy; when the
    // run's outputs print none, the barcode record of such a line is left out, all but the
    // first of the declaration, which is still built so that definitions that cannot give
    // one still fail the save. Every property the barcode record reads the checks have
    // already read from the same line, with the same conversions.
    //
    // p_strFormato: the name of the layout that recognised the line, when the caller knows it
    // ("" lets the line be recognised again).
    bool booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo, bool p_booComprobado = false,
                            const QString& p_strFormato = {});
    // The record loop's saves: the records go to the two files a block at a time, and are all
    // in them after booVaciarRegistros, which the loop calls before the outputs read them.
    void AgruparRegistros();
    bool booVaciarRegistros();

private:
    // The two temporary files, open for appending while the declaration saves records.
    std::unique_ptr<Principal::AnexoRegistros> m_Disco;
    std::unique_ptr<Principal::AnexoRegistros> m_PDF;
    // Perceptor barcode records built so far.
    std::int64_t m_lngRegistrosPDFPerceptor = 0;

    QString strLeerTexto(const QString& p_strObjeto, const QString& p_strPropiedad, const QString& p_strTitulo);
};
