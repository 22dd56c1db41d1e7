/*
 * Gives the engine tests a world of their own to run in. Each Entorno copies the two databases to
 * a scratch folder, connects one interface to each and fills the data copy through SQL. It then
 * hands both connections to the engine along with a fixed date and time. MotorTest makes a new
 * Entorno and window in SetUp, and motor() joins them to an engine, so window and definitions must
 * be ready before motor() is called with its default of initialising.
 */
#include "Fixture.h"

#include "runtime/Folders.h"

#include <QDir>
#include <QFile>

namespace consultas_test {

namespace {
QString copia(const QString& nombre, const QString& destino)
{
    const QString origen = QStringLiteral(TESVA_PROGRAM_DIR) + u'/' + nombre;
    const QString d = destino + u'/' + nombre;
    QDir().mkpath(destino);
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(d);
    if (!QFile::copy(origen, d))
        ADD_FAILURE() << "no copy of " << origen.toStdString();
    // The copy takes over the permissions of its source; a read-only one could not be written by
    // the tests.
    QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner);
    return d;
}
} // namespace

Entorno::Entorno()
{
    bdl = copia(QStringLiteral("TESVA_BDL.MDB"), m_carpetas.path() + QStringLiteral("/programa"));
    bde = copia(QStringLiteral("TESVA_BDE.MDB"), m_carpetas.path() + QStringLiteral("/trabajo"));
    lectura = std::make_shared<clsInterfazAlmacDAO36>();
    escritura = std::make_shared<clsInterfazAlmacDAO36>();
    // EXPECT and not ASSERT: the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(lectura->booConectar(bdl, false, true));
    EXPECT_TRUE(escritura->booConectar(bde, false, false));
}

QString Entorno::mensaje(const QString& tabla, int codigo, const QString& idioma) const
{
    auto rs = lectura->Dtb()->openRecordset(
        QStringLiteral("SELECT TXT_CAS, TXT_EUS FROM MENSAJES WHERE OBJETO = ? AND CODIGO = ?"),
        {rt::Variant(tabla), rt::Variant(std::int32_t(codigo))});
    if (rs->eof())
        return {};
    // Column 1 is TXT_EUS, used for "E"; any other language gets TXT_CAS. A message not found
    // gives an empty text.
    return rs->value(idioma == u"E" ? 1 : 0).toText();
}

EntornoConsultas Entorno::entorno() const
{
    EntornoConsultas e;
    e.objBDLectura = lectura;
    e.objBDEscritura = escritura;
    // The lambda holds this, so the Entorno must outlive an engine that still asks for messages.
    e.ObtenerMensaje = [this](const QString& t, std::int32_t c, const QString& i) { return mensaje(t, c, i); };
    e.strCarpetaINI = rt::folders::config();
    // Date and time are fixed because the printed heading shows them: the tests expect 31/01/2004
    // and 09:05:07.
    e.hoy = [] { return QDate(2004, 1, 31); };
    e.ahora = [] { return QTime(9, 5, 7); };
    return e;
}

void Entorno::ejecutar(const QString& sql) { escritura->Dtb()->execute(sql); }

int Entorno::contar(const QString& sql) const
{
    auto c = escritura->Dtb()->query(sql);
    // -1 means the query gave no row, which keeps it apart from a count of 0.
    return c.next() ? c.text(0).toInt() : -1;
}

void Entorno::declarante(const QString& nif, const QString& nombre)
{
    auto db = escritura->Dtb();
    db->query(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"), {nif, nombre}).next();
    db->query(QStringLiteral("INSERT INTO DECLARANTE (NIF) VALUES (?)"), {nif}).next();
}

void Entorno::perceptores(const QString& nifDec, const std::vector<Perceptor>& filas)
{
    auto db = escritura->Dtb();
    db->beginTrans();
    for (const Perceptor& p : filas) {
        // A person already present is kept with the first name given, so several rows may share
        // one NIF.
        if (db->openRecordset(QStringLiteral("SELECT NIF FROM PERSONAS WHERE NIF = ?"), {p.nif})->recordCount() == 0)
            db->query(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE) VALUES (?, ?)"), {p.nif, p.nombre}).next();
        // Codes start at 1 and run on over later calls of the same Entorno. An empty nombreRep,
        // base or ret is stored as NULL, not as zero; pct has no such case and falls back on its
        // default of 15.
        db->query(QStringLiteral("INSERT INTO PERCEPTOR (COD_PER, NIF_DEC, NIF, COD_REP, NOMBRE_REP, MODALIDAD, "
                                 "EJ_DEVENGO, BASE_RET_IC, RET, RET_IC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {std::int32_t(++m_codigo), nifDec, p.nif, std::int32_t(p.codRep),
                   p.nombreRep.isEmpty() ? rt::Variant::null() : rt::Variant(p.nombreRep),
                   std::int32_t(p.modalidad), std::int32_t(p.ejercicio),
                   p.base.isEmpty() ? rt::Variant::null() : rt::Variant(p.base.toDouble()),
                   rt::Variant(p.pct.toDouble()),
                   p.ret.isEmpty() ? rt::Variant::null() : rt::Variant(p.ret.toDouble())})
            .next();
    }
    db->commitTrans();
}

std::shared_ptr<ui::FakeForm> ventanaConsultas(bool conTextos)
{
    // The starting size the resize test counts from.
    auto f = std::make_shared<ui::FakeForm>(QStringLiteral("F_CONSULTAS"), 9495, 6420);
    f->set(QStringLiteral("Caption"), QStringLiteral("Consulta Declarados"));
    // Indices 0 to 10, eleven boxes; a test can leave them out.
    if (conTextos)
        for (int i = 0; i <= 10; ++i)
            f->add(QStringLiteral("CTLTEXTBOX"), QStringLiteral("Txt"), i)->declare(QStringLiteral("Text"), QString());
    for (int i = 0; i <= 4; ++i)
        f->add(QStringLiteral("COMMANDBUTTON"), QStringLiteral("Cmd"), i);
    f->add(QStringLiteral("LABEL"), QStringLiteral("lblEstado"), 0);
    for (int i = 0; i <= 3; ++i)
        f->add(QStringLiteral("CHECKBOX"), QStringLiteral("Chk"), i);
    return f;
}

void escribir(ui::FakeForm& f, int indice, const QString& texto)
{
    // Asked for as "txt" though the window adds "Txt": the lookup takes either case.
    f.control(QStringLiteral("txt"), indice)->set(QStringLiteral("Text"), texto);
}

void MotorTest::SetUp()
{
    // Replaces any earlier Entorno, so a test may call SetUp again to start from fresh databases.
    datos = std::make_unique<Entorno>();
    form = ventanaConsultas();
}

std::unique_ptr<clsConsultas> MotorTest::motor(const QString& idioma, bool inicializar)
{
    EntornoConsultas entorno = datos->entorno();
    auto m = std::make_unique<clsConsultas>(entorno);
    m->strIdioma = idioma;
    m->strConsultaDatos = idioma == u"E" ? QStringLiteral("LST04_EUS") : QStringLiteral("LST04_CAS");
    m->StrFicheroINI = QStringLiteral("TESVA_2003.INI");
    // The engine gets database handles of its own, opened on the same copies as the interfaces of
    // the Entorno.
    m->DtbEscritura = db::Database::open(datos->bde, false, true);
    m->DtbLectura = db::Database::open(datos->bdl, false, true);
    if (inicializar) {
        // Initialises on whatever window form holds at this moment, so a test that needs another
        // window assigns it first.
        EXPECT_TRUE(m->booInicializar(*form, lista));
    }
    return m;
}

} // namespace consultas_test
