#pragma once

#include <hdf5.h>

// Switches the HDF5 library's automatic error printing off for its lifetime and restores the
// printer it found, so that probing for an object that may be absent prints nothing.
class H5ErrorSilencer {
 public:
  H5ErrorSilencer();
  ~H5ErrorSilencer();
  H5ErrorSilencer(const H5ErrorSilencer&) = delete;
  H5ErrorSilencer& operator=(const H5ErrorSilencer&) = delete;

 private:
  H5E_auto2_t m_Function = nullptr;
  void* m_Data = nullptr;
  bool m_Saved = false;
};
