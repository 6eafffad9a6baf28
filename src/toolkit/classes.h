// The object model under the window: objects with a named owner that frees what it owns, and
// the notify events through which components call the window's handlers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // Runs BeforeDestruction and then deletes the object. Objects whose handlers may run while
    // they go (a form's OnDestroy) are freed this way, never by a bare delete.
    void Free();

protected:
    // Called while the object is still whole, before its destructors run.
    virtual void BeforeDestruction() {}
};

// Every handler takes the object that raised the event and returns nothing.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    // The owner, when there is one, frees the component with itself.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const { return owner_; }

    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_.at(std::size_t(index)); }
    // The owned component of that name, letters compared without regard to case; an empty
    // name finds none.
    TComponent* FindComponent(std::string_view name) const;

    // Frees the owned components, the last made first.
    void DestroyComponents();

    // Called on every owned component once its owner's whole description has been applied.
    virtual void Loaded() {}

private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

} // namespace glyphora
