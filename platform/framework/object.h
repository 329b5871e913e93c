// Run-time class records and creation by class: a class declares DECLARE_DYNCREATE(C) in
// its body and IMPLEMENT_DYNCREATE(C, Base) in one source file; RUNTIME_CLASS(C) is then
// its record, whose CreateObject() makes a new C.
#pragma once

#include <memory>

class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  std::unique_ptr<CObject> (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  std::unique_ptr<CObject> CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
      if (c == base) return true;
    return false;
  }
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass classCObject;
  virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
  bool IsKindOf(const CRuntimeClass* c) const { return GetRuntimeClass()->IsDerivedFrom(c); }
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNCREATE(name)                   \
 public:                                          \
  static const CRuntimeClass class##name;         \
  static std::unique_ptr<CObject> CreateObject(); \
  const CRuntimeClass* GetRuntimeClass() const override { return &class##name; }

#define IMPLEMENT_DYNCREATE(name, base)                                              \
  std::unique_ptr<CObject> name::CreateObject() { return std::make_unique<name>(); } \
  const CRuntimeClass name::class##name { #name, &name::CreateObject, RUNTIME_CLASS(base) };

// A class known by record but not made by it (a base such as CView).
#define DECLARE_DYNAMIC(name)             \
 public:                                  \
  static const CRuntimeClass class##name; \
  const CRuntimeClass* GetRuntimeClass() const override { return &class##name; }

#define IMPLEMENT_DYNAMIC(name, base) \
  const CRuntimeClass name::class##name { #name, nullptr, RUNTIME_CLASS(base) };

// Makes an object of `rc` and hands it over as a T (null when it is not a T).
template <class T>
std::unique_ptr<T> CreateAs(const CRuntimeClass* rc) {
  std::unique_ptr<CObject> o = rc ? rc->CreateObject() : nullptr;
  if (auto* t = dynamic_cast<T*>(o.get())) {
    o.release();
    return std::unique_ptr<T>(t);
  }
  return nullptr;
}
