# R reads varno-data's piles export the way DistatisR and FreeSortR take a sort (stimuli
# as rows, subjects as columns, NA for no pile), computes for every pair of stimuli the
# share of the subjects who placed both that put them in one pile, and finds the same
# numbers as varno-data's aggregate --measure proportion, within 1e-12.
# Usage: Rscript piles_in_r.R VARNO-DATA SCRATCH-DIRECTORY
arguments <- commandArgs(trailingOnly = TRUE)
program <- arguments[1]
directory <- arguments[2]
unlink(directory, recursive = TRUE)  # a fresh directory each run: import never replaces a data set
dir.create(directory, recursive = TRUE)
path <- function(name) file.path(directory, name)
run <- function(...) {
  status <- system2(program, c(...))
  if (status != 0) stop("varno-data ", paste(c(...), collapse = " "), " exited with ", status)
}

# 40 subjects sorting 14 stimuli, each typed as varno's users type sorts into a
# spreadsheet: one line a pile, the subject first. Some stimuli stay unsorted.
set.seed(17)
stimuli <- 14
lines <- character()
for (subject in 1:40) {
  sorted <- sample(stimuli, sample(8:stimuli, 1))
  piles <- sample(2:6, 1)
  pileOf <- c(sample(piles), sample(piles, length(sorted) - piles, replace = TRUE))
  for (pile in 1:piles) {
    lines <- c(lines, paste(c(sprintf("\"subject %d\"", subject), sorted[pileOf == pile]), collapse = ","))
  }
}
writeLines(lines, path("rows.csv"))
run("import", "--from", "rows", "--stimuli", stimuli, "-o", path("study.dat"), path("rows.csv"))
run("export", "--format", "piles", "-o", path("piles.csv"), path("study.dat"))
run("aggregate", "--measure", "proportion", "-o", path("proportion.csv"), path("study.dat"))

piles <- as.matrix(read.csv(path("piles.csv"), row.names = 1, check.names = FALSE))
stopifnot(nrow(piles) == stimuli, ncol(piles) == 40)
mine <- matrix(NA_real_, stimuli, stimuli)
for (i in 1:stimuli) {
  for (j in 1:stimuli) {
    both <- !is.na(piles[i, ]) & !is.na(piles[j, ])
    if (any(both)) mine[i, j] <- mean(piles[i, both] == piles[j, both])
  }
}
theirs <- as.matrix(read.csv(path("proportion.csv"), row.names = 1, check.names = FALSE))
stopifnot(identical(dim(theirs), dim(mine)), all(is.na(theirs) == is.na(mine)))
largest <- max(abs(theirs - mine), na.rm = TRUE)
cat("largest difference", largest, "\n")
if (largest > 1e-12) stop("R's proportions differ from varno-data's by ", largest)
