#pragma once

#include <hdf5.h>

// A link, group or dataset access property list that refuses to traverse external links, so
// that a name inside a file can never make the library open another file. Closed on
// destruction. Pass id() wherever an access list is taken.
class H5LocalAccess {
 public:
  // propertyListClass: H5P_LINK_ACCESS, H5P_GROUP_ACCESS or H5P_DATASET_ACCESS.
  explicit H5LocalAccess(hid_t propertyListClass);
  ~H5LocalAccess();
  H5LocalAccess(const H5LocalAccess&) = delete;
  H5LocalAccess& operator=(const H5LocalAccess&) = delete;

  // Negative when the list could not be made, which makes every call that uses it fail.
  hid_t id() const { return m_Id; }

 private:
  hid_t m_Id = -1;
};
