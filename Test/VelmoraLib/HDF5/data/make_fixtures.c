/* Builds the malformed voxel files of DataContainerReaderTest with the HDF5 C library alone,
 * independent of the toolkit's writers. Not part of the build; regenerate with
 *   h5cc -o /tmp/make_fixtures make_fixtures.c && (cd this directory && /tmp/make_fixtures)
 */
#include <hdf5.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* The size includes the terminating zero, which the default C string type expects. The attribute
   is attached by name, so the object must already exist under loc. */
static void text_attr(hid_t loc, const char* object, const char* name, const char* text) {
  hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, strlen(text) + 1);
  hid_t space = H5Screate(H5S_SCALAR);
  hid_t attr = H5Acreate_by_name(loc, object, name, type, space, H5P_DEFAULT, H5P_DEFAULT,
                                 H5P_DEFAULT);
  H5Awrite(attr, type, text);
  H5Aclose(attr);
  H5Sclose(space);
  H5Tclose(type);
}

/* Stored as a one-dimensional array of one element, not as a scalar, and always little-endian on
   disk whatever the machine. */
static void int_attr(hid_t loc, const char* object, const char* name, int32_t value) {
  hsize_t one = 1;
  hid_t space = H5Screate_simple(1, &one, NULL);
  hid_t attr = H5Acreate_by_name(loc, object, name, H5T_STD_I32LE, space, H5P_DEFAULT,
                                 H5P_DEFAULT, H5P_DEFAULT);
  H5Awrite(attr, H5T_NATIVE_INT32, &value);
  H5Aclose(attr);
  H5Sclose(space);
}

/* The data is given in mem_type and HDF5 converts it to file_type while writing, so big-endian
   files can be made from ordinary native arrays. The caller's buffer must hold as many elements as
   the product of dims. */
static void dataset(hid_t loc, const char* name, hid_t file_type, hid_t mem_type, int rank,
                    const hsize_t* dims, const void* data) {
  hid_t space = H5Screate_simple(rank, dims, NULL);
  hid_t set = H5Dcreate2(loc, name, file_type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (data != NULL) {
    H5Dwrite(set, mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data);
  }
  H5Dclose(set);
  H5Sclose(space);
}

/* Declares a large extent without storing it: chunked and never written. */
static void unwritten(hid_t loc, const char* name, int rank, const hsize_t* dims,
                      const hsize_t* chunk) {
  /* Space for a chunk is taken only when it is written, so an extent of terabytes costs almost
     nothing in the file. The chunk needs the same rank as the extent and may not exceed it in any
     fixed dimension. */
  hid_t space = H5Screate_simple(rank, dims, NULL);
  hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
  H5Pset_chunk(plist, rank, chunk);
  hid_t set = H5Dcreate2(loc, name, H5T_IEEE_F32LE, space, H5P_DEFAULT, plist, H5P_DEFAULT);
  H5Dclose(set);
  H5Pclose(plist);
  H5Sclose(space);
}

/* The caller owns the returned handle and must close it. Where only an empty group is wanted, the
   call is wrapped directly in H5Gclose. */
static hid_t group(hid_t loc, const char* name) {
  return H5Gcreate2(loc, name, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
}

/* A grid of 2 x 2 x 1, thus four voxels, which matches the four ids that grain_ids writes. */
static void geometry(hid_t container) {
  const int64_t dims[3] = {2, 2, 1};
  const float spacing[3] = {1, 1, 1};
  const float origin[3] = {0, 0, 0};
  const hsize_t three = 3;
  dataset(container, "DIMENSIONS", H5T_STD_I64LE, H5T_NATIVE_INT64, 1, &three, dims);
  dataset(container, "SPACING", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, spacing);
  dataset(container, "ORIGIN", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, origin);
}

static void grain_ids(hid_t cells) {
  const int32_t ids[4] = {1, 1, 2, 2};
  const hsize_t four = 4;
  dataset(cells, "GrainIds", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &four, ids);
  int_attr(cells, "GrainIds", "NumComponents", 1);
  text_attr(cells, "GrainIds", "ObjectType", "DataArray<int32_t>");
}

/* An existing file is overwritten, so the program can be run again in the same directory. */
static hid_t create(const char* path) {
  return H5Fcreate(path, H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
}

/* A valid file: the geometry and one cell array; the base of several fixtures. */
static void valid(const char* path) {
  hid_t file = create(path);
  hid_t container = group(file, "DataContainer");
  geometry(container);
  hid_t cells = group(container, "CELL_DATA");
  grain_ids(cells);
  H5Gclose(cells);
  H5Gclose(group(container, "FIELD_DATA"));
  H5Gclose(group(container, "ENSEMBLE_DATA"));
  /* Every handle has to be closed by the end, since main reopens one of these files with plain
     stdio and needs its bytes on disk. */
  H5Gclose(container);
  H5Fclose(file);
}

/* A complete voxel file as an outside program would write it, with big-endian and
 * double-precision datasets, a neighbour list and one phase of statistics. */
static void independent(const char* path) {
  hid_t file = create(path);
  hid_t container = group(file, "DataContainer");
  /* 3 x 2 x 1 makes six voxels, so each cell array below has six tuples. */
  const int64_t dims[3] = {3, 2, 1};
  const float spacing[3] = {0.5f, 0.5f, 1.0f};
  const float origin[3] = {10, 20, 30};
  const hsize_t three = 3;
  dataset(container, "DIMENSIONS", H5T_STD_I64BE, H5T_NATIVE_INT64, 1, &three, dims);
  dataset(container, "SPACING", H5T_IEEE_F32BE, H5T_NATIVE_FLOAT, 1, &three, spacing);
  dataset(container, "ORIGIN", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, origin);

  hid_t cells = group(container, "CELL_DATA");
  const int32_t ids[6] = {1, 1, 2, 2, 3, -1};
  const hsize_t six = 6;
  dataset(cells, "GrainIds", H5T_STD_I32BE, H5T_NATIVE_INT32, 1, &six, ids);
  int_attr(cells, "GrainIds", "NumComponents", 1);
  text_attr(cells, "GrainIds", "ObjectType", "DataArray<int32_t>");
  double euler[18];
  for (int i = 0; i < 18; ++i) {
    /* Multiples of 0.25 up to 4.25 are exact in both float and double, so a change of precision
       loses nothing. */
    euler[i] = i * 0.25;
  }
  /* The components form a second dimension here: six tuples of three, 18 values in all. */
  const hsize_t euler_dims[2] = {6, 3};
  dataset(cells, "EulerAngles", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, 2, euler_dims, euler);
  int_attr(cells, "EulerAngles", "NumComponents", 3);
  text_attr(cells, "EulerAngles", "ObjectType", "DataArray<double>");
  /* Contains a 2 although the array is tagged as bool, so a reader meets a value other than 0 and
     1. */
  const uint8_t surface[6] = {1, 0, 0, 2, 0, 1};
  dataset(cells, "SurfaceVoxels", H5T_STD_U8LE, H5T_NATIVE_UINT8, 1, &six, surface);
  int_attr(cells, "SurfaceVoxels", "NumComponents", 1);
  text_attr(cells, "SurfaceVoxels", "ObjectType", "DataArray<bool>");
  H5Gclose(cells);

  hid_t fields = group(container, "FIELD_DATA");
  /* The lengths cut the flat list below into pieces: entry 1 takes 2 and 3, entry 3 takes 1, and
     entries 0 and 2 are empty. Their sum must equal the three stored neighbours. */
  const int32_t lengths[4] = {0, 2, 0, 1};
  const uint16_t neighbours[3] = {2, 3, 1};
  const hsize_t four = 4;
  dataset(fields, "NumNeighbors", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &four, lengths);
  int_attr(fields, "NumNeighbors", "NumComponents", 1);
  /* The tag has a literal T here and on the neighbour list, so the element type can be learnt only
     from the dataset itself. */
  text_attr(fields, "NumNeighbors", "ObjectType", "DataArray<T>");
  dataset(fields, "NeighborList", H5T_STD_U16BE, H5T_NATIVE_UINT16, 1, &three, neighbours);
  int_attr(fields, "NeighborList", "NumComponents", 1);
  text_attr(fields, "NeighborList", "ObjectType", "NeighborList<T>");
  H5Gclose(fields);

  hid_t ensemble = group(container, "ENSEMBLE_DATA");
  const uint32_t structures[2] = {999, 1};
  const hsize_t two = 2;
  dataset(ensemble, "CrystalStructures", H5T_STD_U32LE, H5T_NATIVE_UINT32, 1, &two, structures);
  int_attr(ensemble, "CrystalStructures", "NumComponents", 1);
  text_attr(ensemble, "CrystalStructures", "ObjectType", "DataArray<uint32_t>");
  hid_t statistics = group(ensemble, "Statistics");
  hid_t phase = group(statistics, "1");
  /* Set through the parent by name, so the attribute belongs to the group "1" and not to
     "Statistics". */
  text_attr(statistics, "1", "StatsType", "PrimaryStatsData");
  const hsize_t one = 1;
  const float area = 2.0f;
  const float fraction = 1.0f;
  /* Step 0.5, maximum 2 and minimum 1, which agrees with the bins 1, 1.5 and 2 in the next array. */
  const float info[3] = {0.5f, 2.0f, 1.0f};
  const float bins[3] = {1.0f, 1.5f, 2.0f};
  dataset(phase, "BoundaryArea", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &one, &area);
  dataset(phase, "PhaseFraction", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &one, &fraction);
  dataset(phase, "Grain_Diameter_Info", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, info);
  dataset(phase, "BinNumber", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, bins);
  int_attr(phase, "BinNumber", "NumComponents", 1);
  text_attr(phase, "BinNumber", "ObjectType", "DataArray<float>");
  hid_t size_distribution = group(phase, "GrainSize Distribution");
  text_attr(phase, "GrainSize Distribution", "Distribution Type", "Log Normal Distribution");
  const float average = 1.25f;
  const float deviation = 0.125f;
  dataset(size_distribution, "Average", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &one, &average);
  text_attr(size_distribution, "Average", "ObjectType", "DataArray<float>");
  dataset(size_distribution, "Standard Deviation", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &one,
          &deviation);
  text_attr(size_distribution, "Standard Deviation", "ObjectType", "DataArray<float>");
  H5Gclose(size_distribution);
  H5Gclose(phase);
  H5Gclose(statistics);
  H5Gclose(ensemble);
  H5Gclose(container);
  H5Fclose(file);
}

int main(void) {
  independent("independent.h5voxel");

  FILE* text = fopen("not_hdf5.h5voxel", "wb");
  fputs("DIMENSIONS 2 2 1\nThis is a text file, not an HDF5 file.\n", text);
  fclose(text);

  /* The first kilobyte of a valid file: the superblock promises more than is there. */
  valid("truncated.h5voxel");
  /* The start is read and the file closed before it is opened again, because "wb" empties the file
     at once. Only the bytes actually read are written back. */
  FILE* whole = fopen("truncated.h5voxel", "rb");
  char head[1024];
  size_t kept = fread(head, 1, sizeof(head), whole);
  fclose(whole);
  whole = fopen("truncated.h5voxel", "wb");
  fwrite(head, 1, kept, whole);
  fclose(whole);

  hid_t file = create("no_container_group.h5voxel");
  /* The geometry itself is sound; only the name of the group around it differs from
     "DataContainer". */
  hid_t other = group(file, "VoxelData");
  geometry(other);
  H5Gclose(other);
  H5Fclose(file);

  /* The three array groups are datasets. */
  file = create("array_groups_are_datasets.h5voxel");
  hid_t container = group(file, "DataContainer");
  geometry(container);
  const int32_t one = 1;
  const hsize_t single = 1;
  /* Each name is taken by a one-element dataset, so it exists but cannot be opened as a group. */
  dataset(container, "CELL_DATA", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &single, &one);
  dataset(container, "FIELD_DATA", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &single, &one);
  dataset(container, "ENSEMBLE_DATA", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &single, &one);
  H5Gclose(container);
  H5Fclose(file);

  /* Members that lead nowhere or into another file. */
  file = create("links.h5voxel");
  container = group(file, "DataContainer");
  geometry(container);
  hid_t cells = group(container, "CELL_DATA");
  grain_ids(cells);
  /* HDF5 does not check the target of a soft link when it is made, so the name is listed in the
     group although opening it fails. */
  H5Lcreate_soft("/DataContainer/CELL_DATA/Nowhere", cells, "Dangling", H5P_DEFAULT, H5P_DEFAULT);
  /* An external link stores just a file name and a path, and the other file is not opened here. */
  H5Lcreate_external("valid_elsewhere.h5voxel", "/DataContainer/CELL_DATA/GrainIds", cells,
                     "External", H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(cells);
  /* The whole group is a link this time, so no real FIELD_DATA may be created in this file. */
  H5Lcreate_external("valid_elsewhere.h5voxel", "/DataContainer/FIELD_DATA", container,
                     "FIELD_DATA", H5P_DEFAULT, H5P_DEFAULT);
  hid_t ensemble = group(container, "ENSEMBLE_DATA");
  H5Lcreate_external("valid_elsewhere.h5voxel", "/DataContainer/ENSEMBLE_DATA/Statistics",
                     ensemble, "Statistics", H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(ensemble);
  H5Gclose(container);
  H5Fclose(file);

  /* Strings and other types where numbers belong. */
  file = create("wrong_types.h5voxel");
  container = group(file, "DataContainer");
  hid_t string_type = H5Tcopy(H5T_C_S1);
  /* Eight bytes fit both literals written below: seven characters and the terminating zero. */
  H5Tset_size(string_type, 8);
  hid_t scalar = H5Screate(H5S_SCALAR);
  hid_t set = H5Dcreate2(container, "DIMENSIONS", string_type, scalar, H5P_DEFAULT, H5P_DEFAULT,
                         H5P_DEFAULT);
  H5Dwrite(set, string_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, "1 2 3  ");
  H5Dclose(set);
  cells = group(container, "CELL_DATA");
  set = H5Dcreate2(cells, "GrainIds", string_type, scalar, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(set, string_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, "1 1 2 2");
  H5Dclose(set);
  text_attr(cells, "GrainIds", "ObjectType", "DataArray<int32_t>");
  /* An eight-byte record with an integer at offset 0 and a float at offset 4. Two of them fill the
     16 bytes of pair. */
  hid_t compound = H5Tcreate(H5T_COMPOUND, 8);
  H5Tinsert(compound, "a", 0, H5T_NATIVE_INT32);
  H5Tinsert(compound, "b", 4, H5T_NATIVE_FLOAT);
  const char pair[16] = {0};
  const hsize_t two = 2;
  dataset(cells, "Phases", compound, compound, 1, &two, pair);
  text_attr(cells, "Phases", "ObjectType", "DataArray<int32_t>");
  H5Tclose(compound);
  const float angles[4] = {1, 2, 3, 4};
  const hsize_t four = 4;
  dataset(cells, "EulerAngles", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &four, angles);
  /* The two attributes have swapped types: a number where the tag text belongs, and text where the
     component count belongs. */
  int_attr(cells, "EulerAngles", "ObjectType", 7);
  text_attr(cells, "EulerAngles", "NumComponents", "three");
  H5Gclose(cells);
  /* Both string datasets share this dataspace and type, so they are closed only after the second
     one is made. */
  H5Sclose(scalar);
  H5Tclose(string_type);
  H5Gclose(container);
  H5Fclose(file);

  /* Geometry datasets of the wrong length. */
  file = create("short_geometry.h5voxel");
  container = group(file, "DataContainer");
  const int64_t dims[3] = {2, 2, 1};
  const float many[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  const hsize_t three = 3;
  const hsize_t eight = 8;
  dataset(container, "DIMENSIONS", H5T_STD_I64LE, H5T_NATIVE_INT64, 1, &three, dims);
  /* Eight values where three belong, while the other two datasets have the right length. ORIGIN
     uses the same buffer but takes only its first three values. */
  dataset(container, "SPACING", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &eight, many);
  dataset(container, "ORIGIN", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, many);
  cells = group(container, "CELL_DATA");
  grain_ids(cells);
  H5Gclose(cells);
  H5Gclose(container);
  H5Fclose(file);

  /* Extents and counts that no memory holds. */
  file = create("huge_arrays.h5voxel");
  container = group(file, "DataContainer");
  geometry(container);
  cells = group(container, "CELL_DATA");
  grain_ids(cells);
  /* 2^40 rows of 4 floats come to 16 TiB. The cast comes before the shift because a plain int has
     too few bits for it. */
  const hsize_t huge[2] = {(hsize_t)1 << 40, 4};
  const hsize_t huge_chunk[2] = {4096, 4};
  unwritten(cells, "Huge", 2, huge, huge_chunk);
  int_attr(cells, "Huge", "NumComponents", 4);
  text_attr(cells, "Huge", "ObjectType", "DataArray<float>");
  /* 2147483653 columns, just above the largest signed 32-bit number; cut down to 32 bits it would
     turn into -2147483643. This array has no NumComponents attribute, so its width comes from the
     extent alone. */
  const hsize_t wide[2] = {1, ((hsize_t)1 << 31) + 5};
  const hsize_t wide_chunk[2] = {1, 4096};
  unwritten(cells, "Wide", 2, wide, wide_chunk);
  text_attr(cells, "Wide", "ObjectType", "DataArray<float>");
  dataset(cells, "Hinted", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &four, angles);
  /* Two billion components are claimed for an array of four values; the number still fits a signed
     32-bit integer. */
  int_attr(cells, "Hinted", "NumComponents", 2000000000);
  text_attr(cells, "Hinted", "ObjectType", "DataArray<float>");
  H5Gclose(cells);
  hid_t fields = group(container, "FIELD_DATA");
  /* The first length is the largest 32-bit integer, so adding 5 overflows a 32-bit sum, and even a
     wider sum of 2147483652 far exceeds the three values stored. */
  const int32_t lengths[2] = {2147483647, 5};
  const int32_t values[3] = {1, 2, 3};
  dataset(fields, "NumNeighbors", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &two, lengths);
  int_attr(fields, "NumNeighbors", "NumComponents", 1);
  text_attr(fields, "NumNeighbors", "ObjectType", "DataArray<T>");
  dataset(fields, "NeighborList", H5T_STD_I32LE, H5T_NATIVE_INT32, 1, &three, values);
  int_attr(fields, "NeighborList", "NumComponents", 1);
  text_attr(fields, "NeighborList", "ObjectType", "NeighborList<T>");
  H5Gclose(fields);
  H5Gclose(container);
  H5Fclose(file);

  /* Phase groups with names and members that must not be trusted. */
  file = create("bad_statistics.h5voxel");
  container = group(file, "DataContainer");
  geometry(container);
  cells = group(container, "CELL_DATA");
  grain_ids(cells);
  H5Gclose(cells);
  ensemble = group(container, "ENSEMBLE_DATA");
  hid_t statistics = group(ensemble, "Statistics");
  /* An empty group with a valid type tag but an enormous number for a name; a table sized by that
     number would need two billion entries. */
  H5Gclose(group(statistics, "2000000000"));
  text_attr(statistics, "2000000000", "StatsType", "PrimaryStatsData");
  hid_t phase = group(statistics, "1");
  text_attr(statistics, "1", "StatsType", "PrimaryStatsData");
  const hsize_t five = 5;
  /* The first three values alone would be a proper step, maximum and minimum; the two sevens make
     the dataset too long. The same buffer also gives BoundaryArea three values instead of one. */
  const float info[5] = {1, 3, 1, 7, 7};
  dataset(phase, "Grain_Diameter_Info", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &five, info);
  dataset(phase, "BoundaryArea", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &three, info);
  dataset(phase, "BinNumber", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, 1, &five, info);
  /* Zero components: dividing the five values by this count to get the tuples would be a division
     by zero. */
  int_attr(phase, "BinNumber", "NumComponents", 0);
  text_attr(phase, "BinNumber", "ObjectType", "DataArray<float>");
  hid_t mdf = group(phase, "MDF-Weights");
  /* The oversized extent again, this time two levels down inside a phase, where the weight columns
     are read. */
  unwritten(mdf, "Angle", 2, huge, huge_chunk);
  text_attr(mdf, "Angle", "ObjectType", "DataArray<float>");
  H5Gclose(mdf);
  H5Gclose(phase);
  H5Gclose(group(statistics, "3"));
  /* The type tag is an integer instead of text, on a group that has no members. */
  int_attr(statistics, "3", "StatsType", 1234);
  H5Gclose(statistics);
  H5Gclose(ensemble);
  H5Gclose(container);
  H5Fclose(file);
  return 0;
}
