#pragma once
// A picture's loader of the avatar component ("Faxel.dll", factory "CreateAvatarImage"). Release
// hands the component back through its own release, which cancels its fetches and waits for its
// thread, before the library is unloaded: no callback can reach a picture that has gone.

#include "components/Faxel/AvatarImage.h"
#include "lobby/core/loaders/ComponentLoader.h"

class CAvatarImageHelper : public CComponentLoader {
public:
    CAvatarImageHelper();
    ~CAvatarImageHelper() override;

    // Loads the library unless loaded and creates the component with the sink; FALSE when the
    // library, the export or the object is missing.
    BOOL Create(IAvatarImageSink* sink);
    IAvatarImage* GetInterface() const { return static_cast<IAvatarImage*>(Object()); }
    BOOL IsCreated() const { return IsLoaded(); }
};
