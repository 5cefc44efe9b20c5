// SPDX-License-Identifier: GPL-2.0-or-later
// Owning handles for GStreamer and GLib references.
//
// Owned<T> holds one reference and drops it with the release function that
// fits T when it goes out of scope, so every exit of a routine gives back
// what the routine obtained.
#pragma once

#include <gst/gst.h>

#include <utility>

template <typename T>
struct Release;

// Objects derived from GstObject.
template <>
struct Release<GstElement> {
  void operator()(GstElement *p) const { gst_object_unref(p); }
};
template <>
struct Release<GstBus> {
  void operator()(GstBus *p) const { gst_object_unref(p); }
};
template <>
struct Release<GstPad> {
  void operator()(GstPad *p) const { gst_object_unref(p); }
};

// Mini objects.
template <>
struct Release<GstMessage> {
  void operator()(GstMessage *p) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(p)); }
};
template <>
struct Release<GstCaps> {
  void operator()(GstCaps *p) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(p)); }
};

// Plain GLib allocations.
template <>
struct Release<GError> {
  void operator()(GError *p) const { g_clear_error(&p); }
};
template <>
struct Release<gchar> {
  void operator()(gchar *p) const { g_free(p); }
};

template <typename T, typename Releaser = Release<T>>
class Owned {
 public:
  Owned() = default;
  explicit Owned(T *p) : p_(p) {}
  Owned(const Owned &) = delete;
  Owned &operator=(const Owned &) = delete;
  Owned(Owned &&other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Owned &operator=(Owned &&other) noexcept {
    if (this != &other) reset(std::exchange(other.p_, nullptr));
    return *this;
  }
  ~Owned() { reset(); }

  T *get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void reset(T *p = nullptr) {
    if (p_ != nullptr) Releaser{}(p_);
    p_ = p;
  }

  // For "out" parameters such as gst_message_parse_error(): drops what is
  // held and lets the callee store a new reference.
  T **out() {
    reset();
    return &p_;
  }

 private:
  T *p_ = nullptr;
};

// New elements come with a floating reference; sinking it makes the handle
// the owner, and a bin that later adopts the element takes a reference of
// its own.
template <typename Releaser = Release<GstElement>>
Owned<GstElement, Releaser> adopt(GstElement *element) {
  if (element != nullptr) gst_object_ref_sink(element);
  return Owned<GstElement, Releaser>(element);
}
