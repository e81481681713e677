/*
 * Builds an HDF5 access list whose external-link callback returns -1, which makes HDF5 abandon the
 * traversal; if either setup call fails, m_Id stays -1 and the destructor has nothing to close.
 */
#include "D5Izezude/H5LocalAccess.h"

namespace {

herr_t refuseExternalLink(const char* /*parentFile*/, const char* /*parentGroup*/,
                          const char* /*childFile*/, const char* /*childObject*/,
                          unsigned* /*accessFlags*/, hid_t /*fileAccess*/, void* /*data*/) {
  return -1;
}

}  // namespace

H5LocalAccess::H5LocalAccess(hid_t propertyListClass) {
  const hid_t list = H5Pcreate(propertyListClass);
  if (list < 0) {
    return;
  }
  if (H5Pset_elink_cb(list, refuseExternalLink, nullptr) < 0) {
    H5Pclose(list);
    return;
  }
  m_Id = list;
}

H5LocalAccess::~H5LocalAccess() {
  if (m_Id >= 0) {
    H5Pclose(m_Id);
  }
}
