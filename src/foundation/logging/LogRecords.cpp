// Registration of Severity and Audience, which live in LogRecords.h only.
#include "foundation/logging/LogRecords.h"

#include "engine/reflect/Reflect.h"

// The names are listed by hand: a severity added to the enum needs its own entry here.
ZS_REFLECT(ZestLib::Severity) {
    using S = ZestLib::Severity;
    type.Enum("Informational", S::Informational)
        .Enum("Warning", S::Warning)
        .Enum("Recoverable", S::Recoverable)
        .Enum("Irrecoverable", S::Irrecoverable);
}

// As with Severity, a new audience must be added here by hand.
ZS_REFLECT(ZestLib::Audience) {
    using A = ZestLib::Audience;
    type.Enum("Developer", A::Developer).Enum("SysAdmin", A::SysAdmin).Enum("Supervisor", A::Supervisor).Enum("User", A::User);
}
