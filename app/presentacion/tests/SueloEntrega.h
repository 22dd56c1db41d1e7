#pragma once
// The floor of the hand-off of one declarant, shared by the benchmarks that measure it: the
// same rules as the hand-off in the least code (the same rows read, the same checks of the
// validation manager, the same conversions and record layouts, the same rows written),
// without the generic mappings, generated statements and collections of the record classes.
#include "TESVA_MAIN.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace suelo {

// The perceptor properties that are columns of table PERCEPTOR, as the object defines them.
struct ColumnaPerceptor {
    QString propiedad;
    QString tipo;
    std::int32_t numero;
};
std::vector<ColumnaPerceptor> columnasPerceptor(TESVA_MAIN& ctx);

// The declarant, its summary and, for a contact person, the presenter's contact; then every
// perceptor of the declarant with its person's name in one read in list order, each checked,
// added up, signed and laid out as its line; the declarant's lines and the perceptors' lines
// into `destino` (signed on 1-3-04, as the options of the benchmarks give). The lines written.
std::int64_t entregar(TESVA_MAIN& ctx, const QString& nif, const QString& destino);

} // namespace suelo
