; Links are built along edges; a node is reached when a chain of built links leads to it from the start.
(define (domain growing)
  (:requirements :strips :typing :negative-preconditions :derived-predicates)
  (:types node)
  (:predicates (edge ?a ?b - node) (link ?a ?b - node) (start ?x - node) (reach ?x - node))
  (:derived (reach ?x) (start ?x))
  (:derived (reach ?x) (exists (?y - node) (and (reach ?y) (link ?y ?x))))
  (:action build
    :parameters (?a ?b - node)
    :precondition (and (edge ?a ?b) (not (link ?a ?b)))
    :effect (link ?a ?b)))
