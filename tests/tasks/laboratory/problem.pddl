; Two purchases make either dye, or both soap and glue.
(define (problem budget) (:domain laboratory)
  (:objects n0 n1 n2 - count a b c d dye soap glue - substance)
  (:init (on-sale a) (on-sale b) (on-sale c) (on-sale d) (purchases n0) (then n0 n1) (then n1 n2)
         (pairs a b dye) (pairs c d soap) (decays c glue))
  (:goal (and (preference p0a (ready dye)) (preference p0b (ready soap)) (preference p0c (ready glue))
              (preference p1 (not (purchases n1))) (preference p2 (not (purchases n2)))))
  (:metric minimize (+ (* 6 (is-violated p0a)) (* 5 (is-violated p0b)) (* 4 (is-violated p0c))
                       (* 1 (is-violated p1)) (* 2 (is-violated p2)))))
